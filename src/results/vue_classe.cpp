// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/vue_classe.h"

#include "exercise/resultats.h"
#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "exercise/exercice.h"
#include "groups/reglages.h"
#include "platform/codepage.h"
#include "platform/lines.h"
#include "platform/parallel.h"
#include "groups/groupes.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <numeric>
#include <span>

namespace velm {
namespace {

QStringView sans_fin_blanche(QStringView t)
{
    // A title is padded to 45 columns, mostly spaces: four at a time.
    constexpr quint64 kQuatreBlancs = 0x0020002000200020ULL;
    qsizetype n = t.size();
    // Blocks of four characters are tested as one 64-bit word. The word's four 16-bit halves are
    // all 0x0020, so byte order does not matter. memcpy reads it whatever the alignment. The loop
    // stops at the first block that is not all spaces.
    for (quint64 q; n >= 4; n -= 4) {
        std::memcpy(&q, t.data() + n - 4, sizeof q);
        if (q != kQuatreBlancs)
            break;
    }
    // Finishes the spaces that no whole block covered. Example: "ab" padded to 45. The blocks take
    // n from 45 down to 5, where the block holding 'b' stops them. This loop then takes n from 5
    // down to 2, giving "ab".
    while (n > 0 && t[n - 1] == u' ')
        --n;
    return t.first(n);
}

// A title as the list stores it: no double quotes, 45 columns, then without
// its padding. Result lines keep the quotes, so both sides go through it.
QString cle_titre(QStringView titre)
{
    // Quotes go before the cut to 45. So a 46-character title with one quote keeps all 45 of its
    // other characters.
    return sans_fin_blanche(oter_caractere(titre, u'"').left(45)).toString();
}

// The key of an attempt's title: most titles have no quotes and are their
// own key, without a copy; `tampon` holds the others.
QStringView cle_essai(const Essai &e, QString &tampon)
{
    const QStringView t = e.titre();
    // The view borrows either the attempt's line or `tampon`. The next call that needs `tampon`
    // overwrites it, so the key must be used before that call.
    if (std::find(t.begin(), t.end(), u'"') == t.end())
        return t;
    tampon = cle_titre(t);
    return tampon;
}

// A is better than B: higher score, then fewer helps, then later (B first).
bool meilleur_que(const Essai &a, const Essai &b)
{
    // Compares justes/trous against the other's by cross-multiplying, with no floating point;
    // qint64 keeps the products from overflowing. Example: 3/4 against 5/7 gives 21 > 20, so A is
    // better.
    const qint64 ga = qint64(a.justes) * b.trous, gb = qint64(b.justes) * a.trous;
    if (ga != gb)
        return ga > gb;
    // With equal score and equal helps this is true. ajouter passes the newer attempt as A, so the
    // later one becomes the best.
    return a.aides <= b.aides;
}

// Attempt i joins the cells of `colonnes` (one title's columns, or the
// others' column), which hold the same attempts and so share one chain.
void ajouter(EleveClasse &eleve, std::span<const int> colonnes, int i)
{
    const Essai &e = eleve.essais[i];
    // Chain and best are read from the first column only. Every column in `colonnes` gets the same
    // attempts in the same order, so their fields stay equal.
    Cellule &premiere = eleve.cellules[colonnes.front()];
    // Links the previous last attempt to i. The caller has already set suivants[i] to -1, which
    // ends the chain.
    if (premiere.dernier >= 0)
        eleve.suivants[premiere.dernier] = i;
    // Decided once, so all the columns of one title agree on their best attempt.
    const bool meilleur = premiere.meilleur < 0 || meilleur_que(e, eleve.essais[premiere.meilleur]);
    for (int c : colonnes) {
        Cellule &cel = eleve.cellules[c];
        if (cel.premier < 0)
            cel.premier = i;
        cel.dernier = i;
        ++cel.nombre;
        cel.aide = cel.aide || e.aides > 0;
        cel.abandon = cel.abandon || e.abandon();
        if (meilleur)
            cel.meilleur = i;
    }
}

// Sorts the caller's list in place. Example: {0.5, 1, 0.25, 0.75} sorts to 0.25, 0.5, 0.75, 1; m
// is 2, giving (0.5 + 0.75) / 2 = 0.625. An odd list {0.2, 0.9, 0.4} gives 0.4. An empty list
// gives nothing.
std::optional<double> mediane(QList<double> &v)
{
    if (v.isEmpty())
        return std::nullopt;
    std::sort(v.begin(), v.end());
    const qsizetype m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

QString pourcent(double x)
{
    // Example: 0.625 becomes 62.5, which qRound turns into 63.
    return QString::number(qRound(x * 100));
}

// A CSV field, quoted when it holds a separator, a quote, a line break or
// outer spaces. Names and titles are typed by pupils: a field that a
// spreadsheet would take for a formula (it starts with = + - @, a tab or a
// CR) is quoted behind a "'", which keeps it text (OWASP's CSV injection rule).
QString champ_csv(const QString &t)
{
    constexpr QStringView kFormule = u"=+-@\t\r";
    const bool formule = !t.isEmpty() && kFormule.contains(t.front());
    const bool quoter = formule || t.contains(u';') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r')
                        || t.startsWith(u' ') || t.endsWith(u' ');
    if (!quoter)
        return t;
    // Inner quotes are doubled. Examples: `ab"c` becomes `"ab""c"`, and `=1+1` becomes `"'=1+1"`.
    return (formule ? QStringLiteral("\"'") : QStringLiteral("\"")) + QString(t).replace(u'"', QStringLiteral("\"\""))
           + u'"';
}

} // namespace

QList<int> EleveClasse::essais_de(int colonne) const
{
    QList<int> l;
    // A cell that is empty has premier -1 and yields an empty list. Columns that share a title
    // walk the same chain.
    for (int i = cellules[colonne].premier; i >= 0; i = suivants[i])
        l.append(i);
    return l;
}

QStringView Essai::titre() const
{
    const Champ &titre = kChampsResultat[1];
    // The second field of kChampsResultat is the title. Trailing padding is cut here, but double
    // quotes stay; cle_essai removes them.
    return sans_fin_blanche(QStringView(ligne).sliced(titre.debut, titre.largeur));
}

QDate Essai::jour() const
{
    const QStringView d = date();
    // Any other shape gives an invalid date, and progres_eleve_points skips such attempts.
    if (d[2] != u'-' || d[5] != u'-')
        return {};
    bool a = false, m = false, j = false;
    const int an = d.left(2).toInt(&a);
    const int mois = d.mid(3, 2).toInt(&m);
    const int jr = d.mid(6, 2).toInt(&j);
    // Two-digit years count from 2000, so a year field of 07 means 2007. A month of 13 gives an
    // invalid QDate.
    return a && m && j ? QDate(2000 + an, mois, jr) : QDate();
}

std::optional<Essai> lire_essai(QString ligne)
{
    const std::optional<Comptes> c = lire_comptes(ligne);
    if (!c)
        return std::nullopt;
    Essai e;
    e.trous = c->trous;
    e.justes = c->justes;
    e.aides = c->aides;
    e.erreurs = c->erreurs;
    e.secondes = c->secondes;
    e.ligne = std::move(ligne);
    return e;
}

VueClasse construire_vue_classe(const Fiches &fiches, const QStringList &entrees, const LecteurResultats &lire)
{
    VueClasse vue;
    for (const QString &entree : entrees) {
        ColonneClasse col;
        col.titre = cle_titre(QStringView(entree).left(45));
        col.entree = entree;
        vue.colonnes.append(col);
    }
    // The column of the others is recognised everywhere by its empty `entree`.
    const int autres = int(vue.colonnes.size());
    vue.colonnes.append(ColonneClasse{});
    // Title key -> its columns; the keys are the columns' own titles.
    QHash<QStringView, QList<int>> par_titre;
    for (int c = 0; c < autres; ++c) {
        QList<int> &memes = par_titre[vue.colonnes[c].titre];
        for (int autre : std::as_const(memes))
            vue.colonnes[autre].ambigu = vue.colonnes[c].ambigu = true;
        memes.append(c);
    }

    // Empty roster slots get no row, so an index into vue.eleves can differ from `numero`.
    for (int k = 0; k < kCases; ++k) {
        if (fiches[k].vide())
            continue;
        EleveClasse eleve;
        eleve.numero = k;
        eleve.nom = fiches[k].nom;
        eleve.cellules.resize(vue.colonnes.size());
        vue.eleves.append(std::move(eleve));
    }
    // No pupil's cells depend on another's: their files are read and matched
    // at once, and only the damaged lines' counts meet.
    std::atomic<int> illisibles = 0;
    EleveClasse *eleves = vue.eleves.data(); // detached once, before the readers start
    // Each worker writes only its own pupil. par_titre and vue.colonnes are only read, and
    // `illisibles` is atomic.
    forEachAtOnce(vue.eleves.size(), kFileReaders, [&](qsizetype n) {
        EleveClasse &eleve = eleves[n];
        std::optional<QStringList> lignes = lire(eleve.numero);
        // An unreadable file leaves the pupil with every cell empty and adds nothing to
        // `illisibles`.
        if (!lignes)
            return;
        QSet<QString> titres_autres;
        QString tampon;
        eleve.essais.reserve(lignes->size());
        eleve.suivants.reserve(lignes->size());
        for (QString &l : *lignes) {
            std::optional<Essai> e = lire_essai(std::move(l));
            if (!e) {
                ++illisibles;
                continue;
            }
            // `suivants` grows in step with `essais`, starting at -1.
            const int i = int(eleve.essais.size());
            eleve.essais.append(std::move(*e));
            eleve.suivants.append(-1);
            const QStringView cle = cle_essai(eleve.essais.constLast(), tampon);
            const auto trouve = par_titre.constFind(cle);
            if (trouve == par_titre.cend()) {
                // Counts distinct keys. Example: three lines with two unknown titles give `titres`
                // 2.
                titres_autres.insert(cle.toString());
                // A span of one element, made from the address of `autres`.
                ajouter(eleve, std::span(&autres, 1), i);
            } else {
                ajouter(eleve, std::span(trouve->constData(), size_t(trouve->size())), i);
            }
        }
        eleve.cellules[autres].titres = int(titres_autres.size());
    });
    vue.illisibles = illisibles;

    QList<double> meilleurs;
    for (int c = 0; c < vue.colonnes.size(); ++c) {
        meilleurs.clear();
        for (const EleveClasse &e : std::as_const(vue.eleves)) {
            const Cellule &cel = e.cellules[c];
            // Only pupils who did the column count; a pupil's best attempt stands for them.
            if (!cel.vide())
                meilleurs.append(e.essais[cel.meilleur].score());
        }
        vue.colonnes[c].faits = int(meilleurs.size());
        if (c != autres) // scores of different exercises do not make one median
            vue.colonnes[c].mediane = mediane(meilleurs);
    }
    return vue;
}

VueClasse lire_vue_classe(const EtatPartage &etat, int groupe)
{
    const Fiches fiches = lire_liste_eleves(fichier_liste_eleves(etat, groupe)).value_or(Fiches{});
    // The entries whose exercise file is there, as the settings window keeps
    // them, or the whole folder without a list file.
    const std::optional<ListeExercices> liste = lire_liste_exercices(etat, fichier_liste_exercices(etat, groupe));
    QStringList entrees;
    if (liste) {
        entrees = liste->entrees;
    } else {
        // In the order the pupils are offered them.
        QList<Entree> dossier = lister_entrees(etat);
        trier_entrees(dossier);
        entrees = lignes(dossier);
    }
    // Called from the readers' threads with each pupil's `numero`.
    return construire_vue_classe(fiches, entrees, [&](int k) {
        return lire_resultats(etat.chemin_bilan + fichier_resultats_eleve(etat, groupe, k));
    });
}

QList<int> ordre_eleves(const VueClasse &vue, int tri, bool croissant)
{
    QList<int> ordre(vue.eleves.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    // The identity order is the roster order.
    if (tri == kTriClasse)
        return ordre;
    if (tri == kTriNom) {
        QCollator noms{QLocale(QLocale::French, QLocale::France)};
        noms.setCaseSensitivity(Qt::CaseInsensitive);
        // Names are compared case-insensitively, in French collation. Equal names keep roster
        // order because the sort is stable.
        std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
            const int r = noms.compare(vue.eleves[a].nom, vue.eleves[b].nom);
            return croissant ? r < 0 : r > 0;
        });
        return ordre;
    }
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
        const Cellule &ca = vue.eleves[a].cellules[tri], &cb = vue.eleves[b].cellules[tri];
        // Empty cells go last whatever the direction. Two empty cells compare false both ways, so
        // they keep roster order.
        if (ca.vide() || cb.vide())
            return !ca.vide() && cb.vide(); // not done: last either way
        const Essai &ea = vue.eleves[a].essais[ca.meilleur], &eb = vue.eleves[b].essais[cb.meilleur];
        // Same cross-multiplication as meilleur_que, but helps are not compared, so equal scores
        // keep roster order.
        const qint64 ga = qint64(ea.justes) * eb.trous, gb = qint64(eb.justes) * ea.trous;
        return croissant ? ga < gb : ga > gb;
    });
    return ordre;
}

Progres progres_eleve_points(const EleveClasse &eleve)
{
    Progres p;
    QHash<QDate, int> par_jour;
    QHash<QString, std::pair<int, int>> meilleur; // title key -> attempt, point
    QList<QString> titres;
    for (int i = 0; i < eleve.essais.size(); ++i) {
        const Essai &e = eleve.essais[i];
        const QDate jour = e.jour();
        if (!jour.isValid())
            continue;
        // `rang` counts the attempts already placed on that day. Example: the third attempt of a
        // day has rang 2 and sits at 10:00; the thirteenth goes back to 08:00.
        const int rang = par_jour[jour]++;
        const int point = int(p.essais.size());
        p.essais.append({QDateTime(jour, QTime(8 + rang % 12, 0)), e.score() * 100, e.aides > 0, e.abandon()});
        const QString cle = cle_titre(e.titre());
        const auto m = meilleur.find(cle);
        if (m == meilleur.end()) {
            // A title's first appearance fixes its place in `titres`. Better later attempts
            // replace the point but keep that place.
            meilleur.insert(cle, {i, point});
            titres.append(cle);
        } else if (meilleur_que(e, eleve.essais[m->first])) {
            *m = {i, point};
        }
    }
    for (const QString &t : std::as_const(titres))
        p.meilleurs.append(p.essais[meilleur.value(t).second]);
    // Copied from p.essais, so the scores are already in percent. Points at the same moment keep
    // first-appearance order.
    std::stable_sort(p.meilleurs.begin(), p.meilleurs.end(),
                     [](const PointProgres &x, const PointProgres &y) { return x.quand < y.quand; });
    return p;
}

QString texte_score(const Essai &e)
{
    return QStringLiteral("%1/%2").arg(e.justes).arg(e.trous);
}

QString texte_cellule(const EtatPartage &etat, const VueClasse &vue, int eleve, int colonne)
{
    const EleveClasse &e = vue.eleves[eleve];
    const Cellule &c = e.cellules[colonne];
    // A cell nobody did shows an empty string, in the grid and in both exports.
    if (c.vide())
        return {};
    // The others' column counts its titles: their scores make no one score.
    QString t = (vue.colonnes[colonne].entree.isEmpty() ? etat.libelle(950).arg(c.titres)
                                                         : texte_score(e.essais[c.meilleur]))
                + u' ' + etat.libelle(936).arg(c.nombre);
    if (c.aide)
        t += u' ' + etat.libelle(937);
    if (c.abandon)
        t += u' ' + etat.libelle(938);
    return t;
}

QString texte_illisibles(const EtatPartage &etat, qsizetype n)
{
    // Caption 964 is used for exactly one line, 935 for any other count, zero included.
    return etat.libelle(n == 1 ? 964 : 935).arg(n);
}

QString texte_bilan_colonne(const EtatPartage &etat, const ColonneClasse &c)
{
    // No median: the column of the others, or a column no pupil did.
    if (!c.mediane)
        return etat.libelle(939).arg(c.faits);
    return etat.libelle(940).arg(c.faits).arg(pourcent(*c.mediane));
}

QString texte_entete(const EtatPartage &etat, const VueClasse &vue, int colonne)
{
    const ColonneClasse &c = vue.colonnes[colonne];
    if (c.entree.isEmpty())
        return etat.libelle(933);
    // Ambiguous columns get " *" after the title.
    return c.ambigu ? c.titre + QStringLiteral(" *") : c.titre;
}

QByteArray csv_classe(const EtatPartage &etat, const VueClasse &vue, const QList<int> &ordre)
{
    const QString fin = kCrLf;
    // Heading row, then one row per pupil in `ordre`, then the summary row. Every field passes
    // through champ_csv.
    QStringList ligne{champ_csv(etat.libelle(932))};
    for (int c = 0; c < vue.colonnes.size(); ++c)
        ligne << champ_csv(texte_entete(etat, vue, c));
    QString t = ligne.join(u';') + fin;
    for (int e : ordre) {
        ligne = QStringList{champ_csv(vue.eleves[e].nom)};
        for (int c = 0; c < vue.colonnes.size(); ++c)
            ligne << champ_csv(texte_cellule(etat, vue, e, c));
        t += ligne.join(u';') + fin;
    }
    ligne = QStringList{champ_csv(etat.libelle(934))};
    for (const ColonneClasse &c : vue.colonnes)
        ligne << champ_csv(texte_bilan_colonne(etat, c));
    t += ligne.join(u';') + fin;
    return QByteArray("\xEF\xBB\xBF") + t.toUtf8();
}

QByteArray rtf_classe(const EtatPartage &etat, const VueClasse &vue, const QList<int> &ordre)
{
    // Landscape A4: the names' column, then up to seven exercises per table.
    constexpr int kParTable = 7, kNom = 2400, kLargeur = 1800;
    const QString fin = kCrLf;
    // RTF sizes are in twips. 16838 × 11906 is A4 landscape, with 720-twip margins.
    QString t = prologue_rtf() + fin + QStringLiteral(R"(\paperw16838\paperh11906\margl720\margr720\landscape)") + fin;
    t += QStringLiteral(R"(\viewkind4\uc1\pard\b\f0\fs28 )") + proteger_rtf(etat.libelle(930)) + QStringLiteral(" : ")
         + proteger_rtf(etat.nom_groupe) + QStringLiteral(R"(\b0\par)") + fin;
    if (vue.illisibles > 0)
        t += QStringLiteral(R"(\fs20 )") + proteger_rtf(texte_illisibles(etat, vue.illisibles)) + QStringLiteral(R"(\par)") + fin;
    t += QStringLiteral(R"(\fs18 )") + proteger_rtf(etat.libelle(941)) + QStringLiteral(R"(\par)") + fin;

    // A table's first row is its heading, repeated on each page; the class's
    // row is bold only.
    const auto rangee = [&](const QString &nom, const QStringList &cellules, bool gras, bool entete = false) {
        // \trhdr is set only on heading rows, which makes them repeat on each page.
        QString r = QStringLiteral(R"(\trowd\trgaph60)") + (entete ? QStringLiteral(R"(\trhdr)") : QString());
        int x = kNom;
        // \cellx gives each cell's right edge, so the edges add up: 2400, 4200, 6000 and on.
        r += QStringLiteral(R"(\clbrdrt\brdrs\clbrdrl\brdrs\clbrdrb\brdrs\clbrdrr\brdrs\cellx%1)").arg(x);
        for (qsizetype i = 0; i < cellules.size(); ++i) {
            x += kLargeur;
            r += QStringLiteral(R"(\clbrdrt\brdrs\clbrdrl\brdrs\clbrdrb\brdrs\clbrdrr\brdrs\cellx%1)").arg(x);
        }
        r += fin + QStringLiteral(R"(\pard\intbl\fs18)") + (gras ? QStringLiteral(R"(\b )") : QStringLiteral(" "))
             + proteger_rtf(nom) + QStringLiteral(R"(\cell)");
        for (const QString &c : cellules)
            r += u' ' + proteger_rtf(c) + QStringLiteral(R"(\cell)");
        // \b0 ends the bold opened for the names' cell.
        r += (gras ? QStringLiteral(R"(\b0)") : QString()) + QStringLiteral(R"(\row)") + fin;
        return r;
    };

    for (int debut = 0; debut < vue.colonnes.size(); debut += kParTable) {
        // Seven columns of 1800 plus 2400 make 15000 twips, within the 15398 between the margins.
        // Example: ten columns give tables of columns 0–6 and 7–9.
        const int finc = qMin(int(vue.colonnes.size()), debut + kParTable);
        QStringList entetes;
        for (int c = debut; c < finc; ++c)
            entetes << texte_entete(etat, vue, c);
        // An empty paragraph separates each table from the one before.
        t += QStringLiteral(R"(\pard\par)") + fin + rangee(etat.libelle(932), entetes, true, true);
        for (int e : ordre) {
            QStringList cellules;
            for (int c = debut; c < finc; ++c)
                cellules << texte_cellule(etat, vue, e, c);
            t += rangee(vue.eleves[e].nom, cellules, false);
        }
        QStringList bilans;
        for (int c = debut; c < finc; ++c)
            bilans << texte_bilan_colonne(etat, vue.colonnes[c]);
        t += rangee(etat.libelle(934), bilans, true);
    }
    t += QStringLiteral(R"(\pard\par)") + fin + u'}' + fin;
    return toCp1252(t);
}

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/resultats.h"

#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "platform/codepage.h"
#include "platform/fsnames.h"
#include "platform/lines.h"

#include <QHash>

namespace velm {
namespace {

// How every journal section begins: the program, its title and the group.
QString tete_journal(const EtatPartage &etat)
{
    // RTF control words, then caption 800 and the group's name escaped by proteger_rtf.
    return QStringLiteral(R"(\viewkind4\uc1\pard\f0\fs24 VELM : )") + etat.libelle_fichier(800) + QStringLiteral(" - ")
           + proteger_rtf(etat.nom_groupe);
}

// What a new journal begins with.
QByteArray entete_journal()
{
    // Written only when the journal is created, before its first entry.
    return toCp1252(prologue_rtf() + kCrLf);
}

// What follows the date: the title and the five counters.
QString colonnes_resultat(const Resultat &r)
{
    // Title field, then the five counts in the order kChampsResultat lists them, each closed by
    // "|": the 72 characters after the date's bar.
    QString t = cadrer_gauche(r.titre, kLargeurTitre) + u'|';
    for (int n : {r.trous, r.justes, r.aides, r.erreurs, r.secondes})
        t += cadrer_droite(QString::number(n), kLargeurNombre) + u'|';
    return t;
}

// A count as cadrer_droite writes it: spaces, then decimal digits; -1 for
// anything else.
int compte(QStringView champ)
{
    // Leading spaces are skipped. An all-space field gives -1, and so does a trailing space: "
    // 12" gives 12, but "12  " and "1 2 " give -1. Four columns keep n below 10000.
    qsizetype i = 0;
    while (i < champ.size() && champ[i] == u' ')
        ++i;
    if (i == champ.size())
        return -1;
    int n = 0;
    for (; i < champ.size(); ++i) {
        const char16_t c = champ[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

} // namespace

QString ligne_resultat(const Resultat &r)
{
    return cadrer_gauche(r.date, kLargeurDate) + u'|' + colonnes_resultat(r);
}

std::optional<Comptes> lire_comptes(QStringView ligne)
{
    // The length alone rules out a line that is too long or too short before any index is used.
    if (ligne.size() != kLargeurResultat)
        return std::nullopt;
    // The bars sit at columns 8, 54, 59, 64, 69, 74 and 79; the last one is the line's final
    // character.
    for (const Champ &c : kChampsResultat) {
        if (ligne[c.debut + c.largeur] != u'|')
            return std::nullopt;
    }
    Comptes r;
    // Pointers in the same order as fields 2 to 6, so the loop fills each count from its own
    // columns.
    int *nombres[5] = {&r.trous, &r.justes, &r.aides, &r.erreurs, &r.secondes};
    for (int k = 0; k < 5; ++k) {
        const Champ &c = kChampsResultat[size_t(k) + 2];
        *nombres[k] = compte(ligne.sliced(c.debut, c.largeur));
        if (*nombres[k] < 0)
            return std::nullopt;
    }
    // A result with no gaps, or with more right answers than gaps, is refused.
    if (r.trous == 0 || r.justes > r.trous)
        return std::nullopt;
    return r;
}

std::optional<Resultat> lire_ligne_resultat(QStringView ligne)
{
    const std::optional<Comptes> c = lire_comptes(ligne);
    if (!c)
        return std::nullopt;
    Resultat r;
    r.trous = c->trous;
    r.justes = c->justes;
    r.aides = c->aides;
    r.erreurs = c->erreurs;
    r.secondes = c->secondes;
    // The date is taken as its eight raw columns, padding included, and is not checked.
    r.date = ligne.first(kLargeurDate).toString();
    const Champ &titre = kChampsResultat[1];
    QStringView t = ligne.sliced(titre.debut, titre.largeur);
    // Only trailing padding is cut; spaces at the start of the title stay.
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    r.titre = t.toString();
    return r;
}

QString entree_journal(const EtatPartage &etat, const QString &nom, const Resultat &r)
{
    const QLatin1StringView fin = kCrLf;
    // Four lines: the heading with the date and the bold pupil name; caption 830 from its tenth
    // character on; the escaped counters; then 80 em dashes.
    return tete_journal(etat) + QStringLiteral(" - ") + cadrer_gauche(r.date, kLargeurDate) + QStringLiteral(R"( - \b )")
           + proteger_rtf(nom) + QStringLiteral(R"( \b0\par)") + fin
           + QStringLiteral(R"(\pard\par\f1\fs18 )") + etat.libelle_fichier(830).mid(9) + QStringLiteral(R"(\par)") + fin
           + proteger_rtf(colonnes_resultat(r)) + QStringLiteral(R"(\par)") + fin
           + QString(80, QChar(0x2014)) + QStringLiteral(R"(\par)") + fin;
}

Ecriture noter_journal(const EtatPartage &etat, const QString &nom, const Resultat &r)
{
    // With no journal kept, nothing is touched and the entry counts as written.
    if (etat.option_journal == 0)
        return Ecriture::Ecrite;
    // The prologue is used only if the journal has to be created; if the entry cannot be written
    // now, it is kept to be written later.
    return ecrire_ou_garder(chemin_journal(etat), entete_journal(), toCp1252(entree_journal(etat, nom, r)));
}

QString fichier_resultats_eleve(const EtatPartage &etat, int groupe, int eleve)
{
    return etat.libelle_fichier(802) + u'_' + deux_chiffres(groupe) + deux_chiffres(eleve) + QStringLiteral(".DAT");
}

QString motif_resultats_eleve(int groupe, int eleve)
{
    return QStringLiteral("????") + deux_chiffres(groupe) + deux_chiffres(eleve) + QStringLiteral(".DAT");
}

QString chemin_journal(const EtatPartage &etat)
{
    // resolveCase finds the journal whatever the case of its name on disk.
    return resolveCase(etat.chemin_bilan + QStringLiteral("BILAN.RTF"));
}

bool ajouter_au_journal(const EtatPartage &etat, const QString &texte)
{
    return ajouter_ou_creer(chemin_journal(etat), entete_journal(), toCp1252(texte));
}

QString section_journal(const EtatPartage &etat, const QString &nom, const QStringList &lignes)
{
    const QLatin1StringView fin = kCrLf;
    const QString par = QStringLiteral(R"(\par)");
    // Caption 830 sets the width of both rules: hyphens under the heading, em dashes after the
    // lines.
    const QString entete = etat.libelle_fichier(830);
    QString t = tete_journal(etat) + QStringLiteral(R"( - \b )") + proteger_rtf(nom) + QStringLiteral(R"(\b0\par)") + fin;
    t += QStringLiteral(R"(\pard\par\f1\fs18)") + entete + par + fin;
    t += QString(entete.size(), u'-') + par + fin;
    for (const QString &l : lignes)
        t += proteger_rtf(l) + par + fin;
    t += QString(entete.size(), QChar(0x2014)) + par + fin;
    return t;
}

std::optional<QString> copier_journal(const EtatPartage &etat)
{
    // The copy is made from the bytes read here; the journal itself is never changed.
    const std::optional<QByteArray> journal = lire_donnees(chemin_journal(etat), kBorneGrand);
    const QString dossier = dossier_temp();
    if (!journal || dossier.isEmpty())
        return std::nullopt;
    const QString copie = dossier + QString::fromUtf16(kSortieRtf);
    // The closing brace and CR LF are added only to the copy, closing the RTF that the journal
    // keeps open for appending.
    if (!remplacer_fichier(copie, *journal + '}' + kCrLf.data()))
        return std::nullopt;
    // The name written, which an older copy may have given another case.
    return resolveCase(copie);
}

Enregistrement enregistrer_resultat(const EtatPartage &etat, const Resultat &r)
{
    Enregistrement e;
    // A result file has no header, so nothing is written ahead of its first line.
    e.fichier_resultats =
        ecrire_ou_garder(etat.chemin_bilan + etat.fichier_resultats, {}, toCp1252(ligne_resultat(r) + kCrLf));
    // The journal is noted whatever became of the result file; each outcome is reported
    // separately.
    e.journal = noter_journal(etat, etat.nom_eleve, r);
    return e;
}

QStringList lire_resultats_depuis(QByteArrayView contenu)
{
    return decodeLines(contenu);
}

std::optional<QStringList> lire_resultats(const QString &chemin)
{
    const std::optional<QByteArray> contenu = lire_donnees(chemin, kBorneGrand);
    if (!contenu)
        return std::nullopt;
    return lire_resultats_depuis(*contenu);
}

bool ecrire_resultats(const QString &chemin, const QStringList &lignes)
{
    // The whole file is replaced by these lines, each ended by CR LF.
    return remplacer_fichier(chemin, octets_resultats(lignes));
}

std::optional<QStringList> effacer_resultats(const QString &chemin, const QStringList &affichees,
                                             const QStringList &a_oter)
{
    QStringList restantes;
    // This callback works on the file as it is under its lock, not on what the window read.
    const auto changer = [&](const std::optional<QByteArray> &contenu) -> std::optional<QByteArray> {
        // A missing file gives nothing to write.
        if (!contenu)
            return std::nullopt;
        const QStringList fichier = lire_resultats_depuis(*contenu);
        // Counts turn the lists into multisets. For example, with file A A B C, shown A A B, and
        // a_oter A: the first shown A is removed, the second A and B are kept, and C, never shown,
        // is kept at the end, giving A B C.
        QHash<QString, int> non_vues, oter; // lines counted as many times as they occur
        for (const QString &l : fichier)
            ++non_vues[l];
        for (const QString &l : a_oter)
            ++oter[l];
        for (const QString &l : affichees) {
            // A shown line the file no longer holds is dropped, whether or not it was to be
            // removed.
            if (non_vues.value(l) == 0)
                continue; // erased meanwhile by another computer
            --non_vues[l];
            if (oter.value(l) > 0)
                --oter[l];
            else
                restantes.append(l);
        }
        // What the file holds beyond the shown lines keeps the file's order.
        for (const QString &l : fichier) {
            if (non_vues.value(l) > 0) {
                --non_vues[l];
                restantes.append(l);
            }
        }
        return octets_resultats(restantes);
    };
    const bool fait = modifier_fichier(chemin, changer);
    if (!fait)
        return std::nullopt;
    // restantes is given back only when the file was written.
    return restantes;
}

QByteArray octets_resultats(const QStringList &lignes)
{
    QByteArray octets;
    for (const QString &l : lignes)
        octets += toCp1252(l) + kCrLf.data();
    return octets;
}

} // namespace velm

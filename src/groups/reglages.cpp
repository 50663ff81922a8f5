// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/reglages.h"

#include "exercise/exercice.h"
#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "platform/codepage.h"
#include "platform/fsnames.h"
#include "platform/lines.h"
#include "platform/numbers.h"

#include <QHash>
#include <QSet>

namespace velm {

QString nom_groupe_defaut(const EtatPartage &etat, int num)
{
    // Groups are numbered from 0 in their file names but shown from 1 in their default names:
    // group 0 is named with deux_chiffres(1).
    return etat.libelle_fichier(110) + u' ' + deux_chiffres(num + 1);
}

QString fichier_parametres(const EtatPartage &etat, int num)
{
    return etat.chemin_groupes + QStringLiteral("GROUPE") + deux_chiffres(num) + QStringLiteral(".PAR");
}

QString fichier_liste_exercices(const EtatPartage &etat, int num)
{
    return etat.chemin_bilan + etat.libelle_fichier(802) + u'_' + deux_chiffres(num) + QStringLiteral(".LST");
}

std::optional<ParametresGroupe> lire_parametres_groupe(const QString &chemin)
{
    // An unreadable file gives nullopt, which appliquer_parametres treats as a group with default
    // settings.
    const std::optional<QByteArray> contenu = lire_donnees(chemin, kBornePetit);
    if (!contenu)
        return std::nullopt;
    return lire_parametres_depuis(*contenu);
}

ParametresGroupe lire_parametres_depuis(QByteArrayView contenu)
{
    const QStringList lignes = decodeLines(contenu);
    ParametresGroupe p;
    p.nom = lignes.value(0);
    // A file cut before its password line has no password.
    const QString ligne2 = lignes.value(1, QStringLiteral("-"));
    if (ligne2 != u"-") {
        p.protege = true;
        p.mot_passe = brouiller(ligne2, 0);
        // Read by its numeric value: " 1 " and "1" both switch them on.
        p.mots_passe_eleves = readNumber(lignes.value(2)) == 1;
    }
    return p;
}

QByteArray octets_parametres(const EtatPartage &etat, int num, const ParametresGroupe &p)
{
    const QStringView nom = sans_espaces(p.nom);
    const QLatin1StringView fin = kCrLf;
    // A blank name is written as the default name, so the file's first line is never empty.
    QString t = (nom.isEmpty() ? nom_groupe_defaut(etat, num) : nom.toString()) + fin;
    // Line 3 is a printed number: space, digit, space.
    const bool eleves = p.protege && p.mots_passe_eleves;
    t += (p.protege ? brouiller(p.mot_passe, 1) : QStringLiteral("-")) + fin;
    t += (eleves ? QStringLiteral(" 1 ") : QStringLiteral(" 0 ")) + fin;
    return toCp1252(t);
}

bool ecrire_parametres_groupe(const EtatPartage &etat, int num, const ParametresGroupe &p)
{
    return remplacer_fichier(fichier_parametres(etat, num), octets_parametres(etat, num, p));
}

void charger_parametres(EtatPartage &etat)
{
    appliquer_parametres(etat, lire_parametres_groupe(fichier_parametres(etat, etat.num_groupe)));
}

void appliquer_parametres(EtatPartage &etat, const std::optional<ParametresGroupe> &p)
{
    // The defaults are set first, so nullopt leaves the default name, no password and level 0.
    // Level 1 means a group password only, and level 2 means pupil passwords as well.
    etat.nom_groupe = nom_groupe_defaut(etat, etat.num_groupe);
    etat.mot_passe_groupe.clear();
    etat.niveau_mot_passe = 0;
    if (!p)
        return;
    if (!sans_espaces(p->nom).isEmpty())
        etat.nom_groupe = p->nom;
    if (p->protege) {
        etat.mot_passe_groupe = p->mot_passe;
        etat.niveau_mot_passe = p->mots_passe_eleves ? 2 : 1;
    }
}

QString nom_de_l_entree(QStringView entree)
{
    // An entry is a 45-character title column followed by the file name, the same width
    // entree_exercice pads the title to.
    return entree.mid(45).toString();
}

QString entree_parlee(QStringView entree)
{
    const QString titre = entree.left(45).trimmed().toString();
    const QString nom = nom_de_l_entree(entree);
    // The ", " separator appears only when both parts are non-empty. For example, a title of Chats
    // and a name of CHAT.TXT give "Chats, CHAT.TXT", while an empty title gives only CHAT.TXT.
    return titre.isEmpty() || nom.isEmpty() ? titre + nom : titre + QStringLiteral(", ") + nom;
}

Entree entree_lue(const QString &ligne)
{
    return {ligne, nom_de_l_entree(ligne)};
}

QStringList lignes(const QList<Entree> &entrees)
{
    QStringList l;
    l.reserve(entrees.size());
    for (const Entree &e : entrees)
        l.append(e.ligne);
    return l;
}

std::optional<QString> fichier_de_l_entree(const EtatPartage &etat, const Entree &entree)
{
    // No path is built for a name that fails nom_nu.
    if (!nom_nu(entree.fichier))
        return std::nullopt;
    return dossier_exercices(etat) + u'/' + entree.fichier;
}

std::optional<ListeExercices> lire_liste_exercices(const EtatPartage &etat, const QString &chemin)
{
    const std::optional<QByteArray> contenu = lire_donnees(chemin, kBornePetit);
    if (!contenu)
        return std::nullopt;
    // One listing of the folder rather than a probe per entry, each a wait
    // for the server on a share; names are found without regard to case, as
    // the files open. The chosen exercise is probed again before it opens.
    QSet<QString> presents;
    for (const QString &nom : listMatching(dossier_exercices(etat), u"*", Entries::NotFolders))
        presents.insert(nom.toCaseFolded());
    return lire_liste_depuis(*contenu, [&presents](const QString &entree) {
        const QString nom = nom_de_l_entree(entree);
        // An entry is kept only when its name passes nom_nu and a file of that name, compared
        // case-folded, is in the folder.
        return nom_nu(nom) && presents.contains(nom.toCaseFolded());
    });
}

ListeExercices lire_liste_depuis(QByteArrayView contenu, const std::function<bool(const QString &entree)> &garder)
{
    ListeExercices liste;
    // Edited on another system, a list may end its lines with LF alone.
    LineReader lecteur(contenu, LineReader::LoneLf::EndsLine);
    QByteArrayView brute;
    // The first line holds the options: its first and last characters become the two values,
    // matching the son digit then the journal digit that octets_liste_exercices writes. A
    // one-character line sets both from that same character, and an empty line leaves the
    // defaults.
    if (lecteur.next(brute)) {
        const QString options = fromCp1252(brute);
        if (!options.isEmpty())
            liste.options = {valeur_chiffre(options.front()), valeur_chiffre(options.back())};
    }
    while (lecteur.next(brute)) {
        const QString entree = fromCp1252(brute);
        if (garder(entree))
            liste.entrees.append(entree);
    }
    return liste;
}

QByteArray octets_liste_exercices(const Options &options, const QStringList &entrees)
{
    QString t = QString::number(options.son) + QString::number(options.journal) + kCrLf;
    for (const QString &e : entrees)
        t += e + kCrLf;
    return toCp1252(t);
}

bool ecrire_liste_exercices(const EtatPartage &etat, int num, const Options &options, const QStringList &entrees)
{
    return remplacer_fichier(fichier_liste_exercices(etat, num), octets_liste_exercices(options, entrees));
}

QString entree_exercice(QStringView titre, QStringView nom_fichier)
{
    // Double quotes are removed from the title, and the file name is written in upper case.
    return cadrer_gauche(oter_caractere(titre, u'"'), 45) + nom_fichier.toString().toUpper();
}

ListageExercices listage_exercices(const EtatPartage &etat)
{
    return {dossier_exercices(etat) + u'/', etat.libelle_fichier(808)};
}

QStringList ListageExercices::noms() const
{
    // Each name is opened anyway, which leaves out what is no file: the
    // listing probes none (on a share every probe waits for the server).
    return listMatching(dossier, motif, Entries::NotFolders);
}

TitresLus lire_titres(const ListageExercices &listage, const TitresLus &connus, bool *de_memoire, Connus mode)
{
    // When connus repeats a name, the later index wins.
    QHash<QString, qsizetype> rang;
    for (qsizetype i = 0; i < connus.noms.size(); ++i)
        rang.insert(connus.noms[i], i);
    TitresLus lus{listage.noms(), {}, {}};
    lus.titres.resize(lus.noms.size());
    lus.empreintes.resize(lus.noms.size());
    QStringList nouveaux;
    QList<qsizetype> places;
    for (qsizetype i = 0; i < lus.noms.size(); ++i) {
        const auto r = rang.constFind(lus.noms[i]);
        const FileStamp ancienne = r == rang.cend() ? FileStamp{} : connus.empreintes.value(*r);
        // One at a time: the status calls of a share are answered from what
        // the listing brought, and several at once would only crowd out the
        // window's own reads.
        if (r != rang.cend()
            && (mode == Connus::Repris || (ancienne.known() && fileStamp(listage.dossier + lus.noms[i]) == ancienne))) {
            lus.titres[i] = connus.titres[*r];
            lus.empreintes[i] = ancienne;
        } else {
            nouveaux.append(lus.noms[i]);
            places.append(i);
        }
    }
    QList<FileStamp> empreintes;
    const QList<std::optional<QByteArray>> neufs = readFirstLines(listage.dossier, nouveaux, &empreintes);
    for (qsizetype k = 0; k < places.size(); ++k) {
        lus.titres[places[k]] = neufs[k];
        lus.empreintes[places[k]] = empreintes[k];
    }
    if (de_memoire)
        *de_memoire = nouveaux.size() < lus.noms.size();
    return lus;
}

QList<Entree> entrees_des_titres(const TitresLus &lus)
{
    QList<Entree> entrees;
    for (qsizetype i = 0; i < lus.noms.size(); ++i) {
        // Names whose first line could not be read give no entry.
        if (lus.titres[i])
            entrees.append({entree_exercice(fromCp1252(*lus.titres[i]), lus.noms[i]), lus.noms[i]});
    }
    return entrees;
}

QList<Entree> lister_entrees(const EtatPartage &etat)
{
    return entrees_des_titres(lire_titres(listage_exercices(etat)));
}

bool LectureTitres::lancer(const ListageExercices &listage)
{
    // A valid future means a reading is still pending or not yet received, so no second one
    // starts.
    if (lecture_.valid())
        return false;
    if (fil_.joinable())
        fil_.join(); // its titles were kept: it is only telling so
    std::promise<TitresLus> promesse;
    lecture_ = promesse.get_future();
    // The thread reads with a copy of titres_, so it never touches the object's own titles.
    fil_ = std::jthread([this, listage, connus = titres_, promesse = std::move(promesse)]() mutable {
        promesse.set_value(lire_titres(listage, connus, nullptr, Connus::Verifies));
        // Kept on this object's thread. A reading received before this comes
        // is not received twice, and a newer one is not waited for here.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // A wait of zero asks only whether the result is ready. recevoir ignores a future
                // already taken, so the same reading is never received twice.
                if (attendre(std::chrono::milliseconds(0)))
                    recevoir();
            },
            Qt::QueuedConnection);
    });
    return true;
}

bool LectureTitres::lancer_en_avance(const EtatPartage &etat)
{
    // Reading starts early only when no titles are held yet and the group has no exercise list
    // file.
    if (!titres_.noms.isEmpty() || fichier_existe(fichier_liste_exercices(etat, etat.num_groupe)))
        return false;
    return lancer(listage_exercices(etat));
}

bool LectureTitres::attendre(std::chrono::milliseconds duree) const
{
    // True also when nothing is pending.
    return !lecture_.valid() || lecture_.wait_for(duree) == std::future_status::ready;
}

void LectureTitres::recevoir()
{
    if (!lecture_.valid())
        return;
    // get empties the future, which lets lancer start the next reading.
    titres_ = lecture_.get();
    emit lues();
}

QList<Entree> remplir_source(const EtatPartage &etat, const QStringList &retenus)
{
    QList<Entree> source;
    for (const Entree &e : lister_entrees(etat)) {
        // An entry is left out when chercher_cle finds its line among the retained lines, so the
        // offered and source lists never share an entry.
        if (chercher_cle(retenus, e.ligne, 99) < 0)
            source.append(e);
    }
    return source;
}

bool avant_sans_casse(const QString &a, const QString &b)
{
    // Orders two strings without regard to case, as a less-than for sorting.
    return comparer_sans_casse(a, b) < 0;
}

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folder groups/: a group's data (its roster, the group list, its settings
// and exercise list files) and the group settings window. It calls editor/,
// exercise/, foundation/ and platform/.
//
// What a teacher sets for a group, in two small files: the settings file
// GROUPEnn.PAR (name, teacher password, pupil passwords) beside the rosters,
// and the exercise list file <802>_nn.LST (options, offered exercises) in the
// results folder. Also the list entries that stand for exercise files.
#include "platform/lines.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <thread>

namespace velm {

struct EtatPartage;

// Caption 110, a space and the group number + 1 in two digits.
QString nom_groupe_defaut(const EtatPartage &etat, int num);
QString fichier_parametres(const EtatPartage &etat, int num);
QString fichier_liste_exercices(const EtatPartage &etat, int num);

struct ParametresGroupe {
    QString nom;                   // line 1 as read; blank means the default name
    bool protege = false;          // line 2 is not "-"
    QString mot_passe;             // in plain text
    bool mots_passe_eleves = false;
};

// The settings file read as the readers do; a file cut before its password
// line has no password, and a missing third line means no pupil passwords.
ParametresGroupe lire_parametres_depuis(QByteArrayView contenu);
// The same from a file; nothing when it cannot be read.
std::optional<ParametresGroupe> lire_parametres_groupe(const QString &chemin);
// The three lines of a settings file; the name trimmed or the default name.
QByteArray octets_parametres(const EtatPartage &etat, int num, const ParametresGroupe &p);
bool ecrire_parametres_groupe(const EtatPartage &etat, int num, const ParametresGroupe &p);

// Sets nom_groupe, mot_passe_groupe and niveau_mot_passe of group num_groupe.
void charger_parametres(EtatPartage &etat);
// The same from settings already read (nothing: none could be).
void appliquer_parametres(EtatPartage &etat, const std::optional<ParametresGroupe> &p);

// Line 1 of an exercise list file: sound and journal digits.
struct Options {
    int son = 0;
    int journal = 0;
};
struct ListeExercices {
    Options options;
    QStringList entrees; // those whose exercise file can be read
};

// The file name an exercise list entry ends with, after its 45-column title.
QString nom_de_l_entree(QStringView entree);

// An entry of the settings window's lists: its line, as the list shows it and
// the list file holds it (the name in upper case), and the name of the file
// it stands for, as the folder holds it: two names may differ only in case.
struct Entree {
    QString ligne;
    QString fichier;
    bool operator==(const Entree &) const = default;
};
// An entry read from a list file stands for the name its line holds.
Entree entree_lue(const QString &ligne);
QStringList lignes(const QList<Entree> &entrees);
// An entry as a screen reader reads it: its title and its file name, without
// the columns' padding.
QString entree_parlee(QStringView entree);
// The exercise file an entry stands for, or nothing when its name is not bare.
std::optional<QString> fichier_de_l_entree(const EtatPartage &etat, const Entree &entree);

// The list file's options and the entries that `garder` accepts.
ListeExercices lire_liste_depuis(QByteArrayView contenu, const std::function<bool(const QString &entree)> &garder);
// From a file, keeping the entries whose exercise file can be read.
std::optional<ListeExercices> lire_liste_exercices(const EtatPartage &etat, const QString &chemin);
QByteArray octets_liste_exercices(const Options &options, const QStringList &entrees);
bool ecrire_liste_exercices(const EtatPartage &etat, int num, const Options &options, const QStringList &entrees);

// The title without double quotes in 45 columns, then the file name in
// upper case.
QString entree_exercice(QStringView titre, QStringView nom_fichier);
// Where the exercise files are listed: the folder with its closing '/' and
// the pattern of their names, copied so that another thread may list them.
struct ListageExercices {
    QString dossier;
    QString motif;
    // The files, as a listing names them now.
    QStringList noms() const;
};
ListageExercices listage_exercices(const EtatPartage &etat);
// The first lines of the files of one listing, in its order; nothing for a
// file that could not be read. The stamps of the files read (none for a
// title taken from memory) only tell when to read them again.
struct TitresLus {
    QStringList noms;
    QList<std::optional<QByteArray>> titres;
    QList<FileStamp> empreintes;
    bool operator==(const TitresLus &o) const { return noms == o.noms && titres == o.titres; }
};
// How the titles `connus` holds are taken: as they are (the sign-in, which
// must not wait for a status call per file), or only while their file's
// stamp is the same (behind the list window: on a share a status call is
// much lighter than an open and a read).
enum class Connus { Repris, Verifies };
// The titles of the files listed now. Those `connus` holds are taken from it
// and only the others read; `de_memoire` tells whether some were.
TitresLus lire_titres(const ListageExercices &listage, const TitresLus &connus = {}, bool *de_memoire = nullptr,
                      Connus mode = Connus::Repris);
// An entry for each file whose first line could be read, in the names' order.
QList<Entree> entrees_des_titres(const TitresLus &lus);

// The exercise folder's titles read on a thread and kept for the next
// sign-in: ahead of a class's first sign-in, and behind the list window for
// titles changed since. On a share that reading is thousands of waits for
// the server. Only the thread that made it calls it; the reading's thread
// touches nothing of it and hands its titles back through a future.
class LectureTitres final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts a reading. Refused (false) while one started is not yet kept:
    // its titles are as fresh, and `lues` tells when they are.
    bool lancer(const ListageExercices &listage);
    // Starts one only for a class without an exercise list, while no titles
    // are known.
    bool lancer_en_avance(const EtatPartage &etat);
    bool en_cours() const { return lecture_.valid(); }
    // True once no reading runs, waiting at most `duree` for it.
    bool attendre(std::chrono::milliseconds duree) const;
    // Keeps the titles of the reading started, once it is over (waiting for
    // it: see attendre), and emits `lues`; nothing when none was started.
    void recevoir();
    const TitresLus &titres() const { return titres_; }
    void retenir(TitresLus titres) { titres_ = std::move(titres); }

signals:
    void lues();

private:
    TitresLus titres_;
    std::future<TitresLus> lecture_;
    std::jthread fil_; // last: joined before the rest goes
};
// An entry for every readable exercise file of the folder, in folder order.
QList<Entree> lister_entrees(const EtatPartage &etat);
// The entries of the folder not found in the chosen list (sorted without
// regard to case).
QList<Entree> remplir_source(const EtatPartage &etat, const QStringList &retenus);

inline const QString &ligne_de(const QString &entree)
{
    return entree;
}
inline const QString &ligne_de(const Entree &entree)
{
    return entree.ligne;
}
bool avant_sans_casse(const QString &a, const QString &b);

// Sorts entries as the lists show them: on the whole line, without regard to
// case.
template <typename T>
void trier_entrees(QList<T> &entrees)
{
    std::stable_sort(entrees.begin(), entrees.end(),
                     [](const T &a, const T &b) { return avant_sans_casse(ligne_de(a), ligne_de(b)); });
}

// Moves the entries at `rangs` (ascending, each once) of the sorted list `de`
// into the sorted list `vers`, each in its sorted place after its equals.
template <typename T>
void deplacer_entrees(QList<T> &de, const QList<qsizetype> &rangs, QList<T> &vers)
{
    QList<T> partants, restants;
    partants.reserve(rangs.size());
    restants.reserve(de.size() - rangs.size());
    qsizetype r = 0;
    for (qsizetype i = 0; i < de.size(); ++i) {
        if (r < rangs.size() && rangs[r] == i) {
            partants.append(de[i]);
            ++r;
        } else {
            restants.append(de[i]);
        }
    }
    // Both are sorted: one merge, which puts the entries already there first
    // among equals.
    QList<T> fusion;
    fusion.reserve(vers.size() + partants.size());
    std::merge(vers.cbegin(), vers.cend(), partants.cbegin(), partants.cend(), std::back_inserter(fusion),
               [](const T &a, const T &b) { return avant_sans_casse(ligne_de(a), ligne_de(b)); });
    de = std::move(restants);
    vers = std::move(fusion);
}

} // namespace velm

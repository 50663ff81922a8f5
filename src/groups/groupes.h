// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The groups: one class roster file GROUPEnn.DAT each in the groups folder.
// A group's number comes from its file's name, so a folder where files were
// removed or added by hand still reads and writes the right files.
#include "groups/liste_eleves.h"
#include "groups/reglages.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velm {

struct EtatPartage;

inline constexpr int kGroupesMax = 100;

struct Groupe {
    QString fichier; // the roster file's name, as on disk
    int numero = 0;  // 0 to 99
};

// The roster files of the groups folder named GROUPE, two digits and .DAT
// (without regard to case), in name order; other names are not groups.
QList<Groupe> lister_groupes(const EtatPartage &etat);

// What the main window shows of a group: its roster (nothing when it cannot
// be read) and its settings.
struct GroupeLu {
    std::optional<Fiches> fiches;
    std::optional<ParametresGroupe> parametres;
};
GroupeLu lire_groupe(const EtatPartage &etat, const Groupe &groupe);

QString fichier_liste_eleves(const EtatPartage &etat, int num);

// The first number not taken, or -1 when all hundred are.
int premier_numero_libre(const QList<Groupe> &groupes);

// The group list as the main window offers it: the groups and the settings
// of each, read together (every name is a file to read).
struct ListeGroupes {
    QList<Groupe> groupes;
    QList<std::optional<ParametresGroupe>> parametres;
    // Line 1 of each settings file when not blank, otherwise caption 110 and
    // the number + 1 without leading zeros.
    QStringList noms(const EtatPartage &etat) const;
};
ListeGroupes lire_liste_groupes(const EtatPartage &etat);

// Creates the roster file of a new group (with the sample names for group
// 00); false when it cannot be written.
bool creer_groupe(const EtatPartage &etat, int num);

} // namespace velm

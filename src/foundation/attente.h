// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Results and journal lines that the share cannot take now (a lock held too
// long, a share gone, a full disk) wait in a file of the user's own, outside
// the share, and are written at the next write that succeeds and at the next
// start: each exactly once, even when the program is killed on the way.
#include <QByteArrayView>
#include <QString>

namespace velm {

enum class Ecriture {
    Ecrite,    // on the share now
    PlusTard,  // kept, written later
    Perdue,    // neither: not even the local file took it
};

// Writes what waits for the file, then appends the bytes like
// ajouter_ou_creer, or keeps them to be written later, after the others for
// that file.
Ecriture ecrire_ou_garder(const QString &chemin, QByteArrayView entete, QByteArrayView octets);

// Writes what waits, in order for each file; true when nothing waits.
// `de_cote` is told whether damaged lines were set aside meanwhile, into
// fichier_attente_abimee().
bool ecrire_en_attente(bool *de_cote = nullptr);

// The waiting file: "attente.txt" in the user's own data folder.
QString fichier_attente();
// Where waiting lines that cannot be read are set aside, beside it.
QString fichier_attente_abimee();

// Called at each step of writing what waits ("gardee", "notee", "ecrite"),
// where a test program stops as a crash would; the program sets none.
void regler_point_arret(void (*point)(const char *etape));

} // namespace velm

#pragma once
// File and folder probes. None of them reports anything: each answers with
// its result. Paths may use "/" or "\"; the program builds them with "/".
#include <QByteArrayView>
#include <QString>

namespace velm {

// True when the file can be opened for reading (a folder cannot).
bool fichier_existe(const QString &chemin);
// True when a file can be created in the folder (given with or without its
// final separator). The probe uses a fresh unique name and leaves nothing.
bool dossier_accessible(const QString &dossier);
// 2 when the file cannot be read, -1 when it is read-only, 0 otherwise.
int etat_fichier(const QString &chemin);
// The parent folder with its final separator; the root of a drive ("D:\")
// loses its separator.
QString dossier_parent(const QString &dossier);
// The name after the last "\", "/" or ":".
QString nom_de_fichier(const QString &chemin);
// The user's private temporary folder, ending with "/" (empty if unusable).
QString dossier_temp();

// Appends the bytes with a single write, creating the file when missing.
// False when the file cannot be opened or not every byte reached the disk;
// the file then keeps its old length. True only once the bytes are on the
// disk.
bool ajouter_au_fichier(const QString &chemin, QByteArrayView octets);
// Replaces the file whole through a temporary file: a failure leaves the old
// one as it was. False on failure.
bool remplacer_fichier(const QString &chemin, QByteArrayView octets);

} // namespace velm

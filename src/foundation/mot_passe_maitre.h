// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installation's master password, which opens every group. velm.ini keeps
// it as a salted Argon2 hash (key master_password_hash); an older
// installation's master_password line in clear is still honoured until an
// administrator sets a new password, which replaces it by its hash.
#include <QString>

namespace velm {

struct MotPasseMaitre {
    QString empreinte; // crypto_pwhash_str text, "$argon2id$..."
    QString clair;     // from an older installation

    bool existe() const { return !empreinte.isEmpty() || !clair.isEmpty(); }
    // Letter case does not count, as for every password of the program.
    bool accepte(QStringView reponse) const;
};

class Reglages;
MotPasseMaitre lire_mot_passe_maitre(const Reglages &reglages);
MotPasseMaitre lire_mot_passe_maitre(const QString &fichier_ini);

// A fresh salted hash of the password, case-folded first.
QString empreinte_mot_passe(QStringView mot);

// Writes the hash of the password into the ini file, dropping any line in
// clear and keeping every other line. False when the file cannot be written.
bool definir_mot_passe_maitre(const QString &fichier_ini, QStringView mot);

} // namespace velm

namespace velm {

// The administrator's command: reads the new password twice from standard
// input (unseen on a terminal) and writes its hash into the ini file. The
// exit status of the process.
int commande_mot_passe_maitre(const QString &fichier_ini);

} // namespace velm

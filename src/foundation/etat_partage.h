// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folder foundation/: the shared state, the caption catalogue and the text
// and file helpers (core), and the prompts, messages, hint lines and drawn
// frames that every window uses (ui). It calls platform/ only.
//
// The program's shared state: one instance, made by main() (or by a test on
// a temporary folder) and passed by reference to every window.
#include "foundation/mot_passe_maitre.h"
#include "foundation/scaption1.h"
#include "platform/lines.h"

#include <QHash>
#include <QRandomGenerator>
#include <QString>


namespace velm {

struct EtatPartage {
    EtatPartage() = default;
    // One instance, reached by reference: a copy would drift from it.
    Q_DISABLE_COPY_MOVE(EtatPartage)

    QString chemin_appli;      // application folder, ending with "/"
    QString chemin_ressources; // chemin_appli + "ressourc/"
    QString chemin_groupes;    // "_groupes/" beside the application folder
    QString chemin_bilan;      // chemin_appli + "_bilan/"

    int num_groupe = 0;
    QString nom_groupe;
    QString mot_passe_groupe;
    int niveau_mot_passe = 0; // 0 none, 1 teacher, 2 teacher and pupils
    int option_son = 0;
    int option_journal = 0;

    QString nom_eleve;
    int num_eleve = -1; // the chosen pupil's slot in the roster
    QString fichier_resultats;

    // Read from ressourc/velm.ini; none there means no master password.
    MotPasseMaitre mot_passe_maitre;
    // The display scale velm.ini fixes (a whiteboard, a projector); 0: the
    // scale follows the screen.
    double echelle = 0;

    // The language of the windows: "fr", or a folder of ressourc/.
    QString langue = QStringLiteral("fr");
    Catalogue libelles;          // what the windows show, in that language
    Catalogue libelles_fichiers; // the French catalogue: files never depend on the language
    QRandomGenerator hasard;

    QString libelle(int numero) const { return libelles.libelle(numero); }
    // A caption that ends up in a file's name or among its bytes.
    QString libelle_fichier(int numero) const { return libelles_fichiers.libelle(numero); }
};

// The lines of an ini file, whatever their ends.
QStringList lignes_reglages(QByteArrayView octets);
// The "key=value" lines of an ini file, read once; keys without regard to
// case, the first line of a key counting. Blank, "[section]" and ";" lines
// are skipped; a missing file has no values.
class Reglages {
public:
    explicit Reglages(const QString &fichier);
    // Empty when the key is missing.
    QString valeur(QStringView cle) const;

private:
    QHash<QString, QString> valeurs_;
};

} // namespace velm

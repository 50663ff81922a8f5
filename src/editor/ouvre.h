// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's open and import dialog: one file anywhere on the computer, by
// volume, folder and name pattern, and whether its text is DOS text to
// convert. It answers through `choisir`; the process's current folder is
// never changed. Its "Bibliothèque" button opens the library window.
#include "exercise/echange.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velm {

struct EtatPartage;

// Open starts in the exercise folder without conversion; import and insert
// in the documents folder, with it. Import also offers other programs'
// exercise files.
enum class ModeOuvre { Ouvrir, Importer, Inserer };

struct FichierChoisi {
    QString chemin; // absolute
    bool convertir = false;
    std::optional<FormatEchange> format; // none: a text, as before
};

class ouvre final : public QDialog {
    Q_OBJECT
public:
    ouvre(EtatPartage &etat, ModeOuvre mode, QWidget *parent = nullptr);

    // Shows the dialog; nothing after Cancel.
    static std::optional<FichierChoisi> choisir(EtatPartage &etat, ModeOuvre mode, QWidget *parent);
    std::optional<FichierChoisi> choix() const { return choix_; }

    QLineEdit *saisie_filtre;
    QListWidget *liste_fichiers;
    QLabel *Etiq_chemin;
    QListWidget *liste_repertoires;
    QComboBox *liste_lecteurs;
    QCheckBox *Coche_convertir;
    QComboBox *liste_types = nullptr; // import only: item 0 a text, then the formats
    QPushButton *btn_abandonner;
    QPushButton *btn_ok;
    QPushButton *btn_bibliotheque;

    // The folder the lists show.
    QString dossier() const { return dossier_; }
    // Moves both lists there; false, changing nothing, when it cannot be
    // read.
    bool aller(const QString &dossier);

protected:
    void reject() override;

private:
    void remplir_fichiers();
    void choisir_volume(int index);
    void valider();

    QString dossier_;
    std::optional<FichierChoisi> choix_;
};

} // namespace velm

#pragma once
// The editor's open and import dialog: one file anywhere on the computer, by
// volume, folder and name pattern, and whether its text is DOS text to
// convert. The answer is in fichier_import: "1" (convert) or "0", then the
// bare name of the file, relative to the process's current folder, which the
// dialog leaves at the folder shown; empty after Cancel.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velm {

struct EtatPartage;

class ouvre final : public QDialog {
    Q_OBJECT
public:
    // fichier_import "1": open mode, in the exercise folder, no conversion;
    // anything else: import mode, in the documents folder, conversion.
    ouvre(EtatPartage &etat, QWidget *parent = nullptr);

    QLineEdit *saisie_filtre;
    QListWidget *liste_fichiers;
    QLabel *Etiq_chemin;
    QListWidget *liste_repertoires;
    QComboBox *liste_lecteurs;
    QCheckBox *Coche_convertir;
    QPushButton *btn_abandonner;
    QPushButton *btn_ok;

    // The folder the lists show.
    QString dossier() const { return dossier_; }
    // Moves both lists and the current folder there; false, changing
    // nothing, when it cannot be read.
    bool aller(const QString &dossier);

protected:
    void reject() override;

private:
    void remplir_fichiers();
    void choisir_volume(int index);
    void valider();

    EtatPartage &etat_;
    QString dossier_;
};

// Where the documents folder of caption 807 ("\Documents") is looked for on
// a system without drive letters: in the home folder, then at the root of
// the volume holding the application; nothing when neither can be written.
QString dossier_documents(const EtatPartage &etat);

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folder editor/: the exercise editor's windows and dialogs. They call the
// core (exercise files, file helpers) and foundation/.
//
// The save-as dialog: a file name in the exercise folder, typed in upper case
// from file-name characters only, or taken from the files already there; a
// name without an extension gets the exercises' one. A new name is proved by
// creating and deleting it. It answers through `choisir`.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velm {

struct EtatPartage;

class enregistrer final : public QDialog {
    Q_OBJECT
public:
    // Proposes the name of the file `actuel`.
    enregistrer(EtatPartage &etat, const QString &actuel, QWidget *parent = nullptr);

    // Shows the dialog; the chosen path, empty when cancelled.
    static QString choisir(EtatPartage &etat, const QString &actuel, QWidget *parent);
    const QString &choix() const { return choix_; }

    QLabel *Etiqu_nom;
    QLineEdit *saisie_nom;
    QListWidget *liste_fichiers;
    QPushButton *btn_annuler;
    QPushButton *btn_ok;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void valider();
    void annuler();

    EtatPartage &etat_;
    QString choix_;
};

} // namespace velm

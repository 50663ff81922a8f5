// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library window, opened from the open and import dialog: the levels of
// the library, the exercises of the chosen level with a preview, and a copy
// of the ticked ones (or of the chosen one) into the exercise folder.
#include <QDialog>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace velm {

struct EtatPartage;

class choix_bibliotheque final : public QDialog {
    Q_OBJECT
public:
    choix_bibliotheque(EtatPartage &etat, QWidget *parent = nullptr);

    // Shows the window, or says the library cannot be found.
    static void montrer(EtatPartage &etat, QWidget *parent);

    QListWidget *liste_niveaux;
    QListWidget *liste_exercices;
    QPlainTextEdit *apercu;
    QPushButton *btn_fermer;
    QPushButton *btn_copier;

private:
    void remplir_exercices();
    void montrer_apercu();
    void copier();

    EtatPartage &etat_;
};

} // namespace velm

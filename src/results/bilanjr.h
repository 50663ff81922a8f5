// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The daily summary, offered when the program is quit while a results
// journal exists: view it and erase it, view it, do nothing, or erase it.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace velm {

struct EtatPartage;

class bilanjr final : public QDialog {
    Q_OBJECT
public:
    explicit bilanjr(EtatPartage &etat, QWidget *parent = nullptr);

    QLabel *Etiqu_explic;
    QRadioButton *Option_BilanJour[4];
    QPushButton *btn_ok;

    void valider(); // btn_ok

    // Makes the closed copy of the journal and opens it; false when the copy
    // could not be made (then it says so).
    bool montrer_journal();

private:
    // The chosen option: the index of the checked button.
    int option() const;
    void supprimer_journal();

    EtatPartage &etat_;
};

} // namespace velm

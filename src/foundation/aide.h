// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace velm {

struct EtatPartage;

// The help window of an exercise. OK and the close box only hide it, so the
// help text given at the start of the exercise stays for the next request.
class aide final : public QDialog {
    Q_OBJECT
public:
    aide(const EtatPartage &etat, QWidget *parent = nullptr);

    QPlainTextEdit *saisie_texte;
    QPushButton *btn_ok;
};

} // namespace velm

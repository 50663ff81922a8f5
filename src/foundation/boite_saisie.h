// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velm {

struct EtatPartage;

// The modal one-line prompt used for every password and short entry. Its
// answer is the trimmed text after OK, empty after Cancel.
class boite_saisie final : public QDialog {
    Q_OBJECT
public:
    boite_saisie(EtatPartage &etat, QWidget *parent = nullptr);

    // Sets the prompt, the length limit and the masking, shows the box, and
    // returns its answer.
    static QString demander(EtatPartage &etat, QWidget *parent, const QString &invite, int longueur_max,
                            bool masque);

    QLabel *Etiqu_comment;
    QLineEdit *saisie_texte;
    QPushButton *btn_ok;
    QPushButton *btn_annuler;
    QLabel *Dessin1;

protected:
    void reject() override;

private:
    void fermer(const QString &reponse);

    QString reponse_;
};

} // namespace velm

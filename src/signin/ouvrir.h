// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exercise list window: the exercises offered to the pupil's group.
#include "groups/reglages.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QModelIndex;

namespace velm {

struct EtatPartage;
class Forme;
class LabelBouton;

class ouvrir final : public QDialog {
    Q_OBJECT
public:
    ouvrir(EtatPartage &etat, const QList<Entree> &entrees, QWidget *parent = nullptr);

    // Builds the group's list (its exercise list file, or the whole folder,
    // on the titles `lecture` knows, which it then reads again behind the
    // window), and lets the pupil choose unless a single exercise is
    // offered. Returns the chosen file name, empty when none.
    static QString choisir(EtatPartage &etat, LectureTitres &lecture, QWidget *parent = nullptr);
    // The chosen file name, empty when none.
    const QString &choix() const { return choix_; }

    QListWidget *Liste_disponibles;
    LabelBouton *btn_annuler;
    Forme *Forme4;
    QLabel *Etiqu_conseil;

    void done(int resultat) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void remplir(const QList<Entree> &entrees);
    void choisir_entree(const QModelIndex &index);

    QList<Entree> entrees_;  // as shown, before sorting
    QStringList fichiers_; // the file of each row, as the folder names it
    QString choix_;
};

} // namespace velm

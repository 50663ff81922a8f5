// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folder results/: the results window, its sorting, the daily summary and
// the class overview. It calls groups/ (rosters, lists), editor/, exercise/
// (result files, the journal), foundation/ and platform/.
//
// The results window of one pupil: the lines of the result file, sorted on
// any column, erased or copied into the results journal.
#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

namespace velm {

struct EtatPartage;
class Forme;
class LabelBouton;

class bilan final : public QDialog {
    Q_OBJECT
public:
    explicit bilan(EtatPartage &etat, QWidget *parent = nullptr);

    QWidget *support_titre;
    QLabel *Etiqu_titre[2];
    QWidget *Support_bilan;
    QLabel *Etiqu_nom;
    LabelBouton *btn_quitter;
    Forme *Forme4;
    LabelBouton *btn_trier[7];
    QLabel *Etiqu_libelle;
    QListWidget *liste_bilan;
    LabelBouton *btn_imprimer;
    LabelBouton *btn_effacer;
    Forme *Forme1[2];
    QLabel *Etiqu_illisibles; // how many damaged lines are not listed
    QLabel *Etiqu_conseil;

    void charger_bilan();
    void trier(int k); // a click on btn_trier(k)
    void remplir();    // the list shows lignes_
    void effacer();
    void imprimer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The lines selected in the list, in list order.
    QStringList choisies() const;
    // lignes_ becomes the readable lines; the damaged ones are only counted,
    // and stay in the file.
    void garder_lisibles(const QStringList &lignes);

    EtatPartage &etat_;
    // The pupil the window opened for, whatever the shared state says later.
    const QString fichier_;
    const QString nom_;
    // The file's readable lines in the order the list shows them.
    QStringList lignes_;
    QStringList colonnes_; // the headings, for the spoken lines
};

} // namespace velm

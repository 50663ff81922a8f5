// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results of the whole group in one grid: a row per pupil, a column per
// exercise of the group's list, the class's counts and medians in the last
// row. A cell lists its attempts; a pupil's progress shows as a chart; the
// grid goes to a spreadsheet or to print. It reads, and never writes, the
// result files.
#include "results/vue_classe.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace velm {

struct EtatPartage;
class ModeleClasse;

class resultats_classe final : public QDialog {
    Q_OBJECT
public:
    // Reads group num_groupe's files once.
    explicit resultats_classe(EtatPartage &etat, QWidget *parent = nullptr);

    QLabel *Etiqu_titre;
    QLabel *Etiqu_illisibles;
    QComboBox *Liste_tri;
    QTableView *grille;
    QLabel *Etiqu_legende;
    QPushButton *btn_progres;
    QPushButton *btn_exporter;
    QPushButton *btn_imprimer;
    QPushButton *btn_fermer;

    const VueClasse &vue() const { return vue_; }
    // The pupil (index into vue().eleves) shown at a row of the grid; -1 for
    // the last row.
    int eleve_a_la_rangee(int rangee) const;

    // Rows in roster order, by name or by a column's best scores (a sort of
    // ordre_eleves).
    void trier(int colonne, bool croissant);
    // The attempts of the cell at the grid's index, in a window of their own.
    void detail(int rangee, int colonne);
    // The chart of the pupil at the current row.
    void progres();
    // The CSV into a folder the teacher chooses (Documents, else the home
    // folder, at first); the RTF table opened; both in the rows' order.
    void exporter();
    void imprimer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clic_entete(int colonne);
    // The heading's sort mark, as the rows are sorted.
    void marquer_tri();

    EtatPartage &etat_;
    const VueClasse vue_;
    ModeleClasse *modele_;
    int colonne_tri_ = kTriClasse;
    bool croissant_ = true;
};

} // namespace velm

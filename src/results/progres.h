// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One pupil's progress as a chart: each attempt's score at its date, its
// mark telling a plain success, a success with help and a give-up apart by
// shape, and a dashed line through the best attempt at each exercise.
// Readable in black and white.
#include "results/vue_classe.h"

#include <QDialog>

namespace velm {

struct EtatPartage;

// The chart itself, drawn from the points it is given.
class GraphiqueProgres final : public QWidget {
public:
    // `legendes`: the best line, a success, a success with help, a give-up.
    GraphiqueProgres(Progres progres, const QString &titre, const QStringList &legendes, const QString &axe,
                     QWidget *parent);
    const Progres &progres() const { return progres_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Progres progres_;
    QString titre_, axe_;
    QStringList legendes_;
};

class progres_eleve final : public QDialog {
    Q_OBJECT
public:
    progres_eleve(const EtatPartage &etat, const EleveClasse &eleve, QWidget *parent = nullptr);

    GraphiqueProgres *graphique; // null when the pupil has no dated attempt
};

} // namespace velm

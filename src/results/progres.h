// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One pupil's progress as a chart: each attempt's score at its date, its
// mark telling a plain success, a success with help and a give-up apart by
// shape, and a dashed line through the best attempt at each exercise.
// Readable in black and white.
#include <QDialog>

class QChartView;

namespace velm {

struct EtatPartage;
struct EleveClasse;

class progres_eleve final : public QDialog {
    Q_OBJECT
public:
    progres_eleve(const EtatPartage &etat, const EleveClasse &eleve, QWidget *parent = nullptr);

    QChartView *graphique; // null when the pupil has no dated attempt
};

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pupil's sign-in on the main window, timed from the second click on the
// name to the exercise list window shown; closing it and showing the grid
// again are left out.
#include "foundation/etat_partage.h"
#include "signin/case_nom.h"
#include "signin/choix_elv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

namespace velm_bench {

// Notes when the exercise list window is shown, then closes it.
class FermeListe : public QObject {
public:
    QElapsedTimer horloge;
    double secondes = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QStringLiteral("ouvrir")) {
            secondes = double(horloge.nsecsElapsed()) / 1e9;
            QMetaObject::invokeMethod(o, "reject", Qt::QueuedConnection);
        }
        return false;
    }
};

// The exercise titles at each sign-in: those read at the one before; none,
// as at a first sign-in right after start; or none, but the class chosen a
// while before, which reads them ahead.
enum class Titres { Connus, Oublies, LusEnAvance };

// Signs Hugo (slot 1 of group 1) in at every iteration.
inline void mesurer_connexion(benchmark::State &state, velm::EtatPartage &etat, Titres titres = Titres::Connus)
{
    velm::Choix_elv f(etat);
    f.show();
    f.choisir_groupe(1);
    FermeListe ferme;
    qApp->installEventFilter(&ferme);
    for (auto _ : state) {
        if (titres != Titres::Connus)
            f.titres().retenir({});
        if (titres == Titres::LusEnAvance) {
            f.choisir_groupe(1);
            QThread::sleep(2);
        }
        emit f.btn_nom[1]->appui(Qt::LeftButton); // selects
        ferme.horloge.start();
        emit f.btn_nom[1]->appui(Qt::LeftButton); // signs in
        state.SetIterationTime(ferme.secondes);
    }
    qApp->removeEventFilter(&ferme);
}

} // namespace velm_bench

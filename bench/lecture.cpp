// SPDX-License-Identifier: GPL-3.0-or-later
// Read-aloud as a pupil hears it: from F9 in the exercise window to the
// first sound on a null sink, against spd-say saying the same first
// sentence to the same sink. Both are timed from outside the speech path,
// by a recorder of the sink's monitor; private PulseAudio and
// speech-dispatcher servers, 15 interleaved runs each, medians compared.
#include "commun/appli.h"
#include "commun/fichiers.h"
#include "commun/voix.h"
#include "exercise/exercice.h"
#include "exercise/lecture.h"
#include "exercise/trous.h"
#include "platform/speech.h"

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double mediane(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return double(v[v.size() / 2]);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ServeursVoix serveurs;
    if (const QString pourquoi = serveurs.demarrer(); !pourquoi.isEmpty()) {
        std::fprintf(stderr, "bench_lecture skipped: %s\n", qPrintable(pourquoi));
        return 0;
    }
    AppliTemporaire appli;
    const QString chemin = appli.etat.chemin_appli + QStringLiteral("lecture.tro");
    const QByteArray exercice = "Lecture\r\nLe <chat> dort sur le tapis du salon. Il r\xeave.\r\n";
    ecrire(chemin, exercice);
    const velm::Exercice e = *velm::lire_exercice(chemin, appli.etat.libelles);
    const QString premiere = velm::phrases_a_lire(e.texte, {}, appli.etat.libelle(572)).first().texte;
    velm::trous fenetre(appli.etat, e);
    fenetre.show();
    fenetre.activateWindow();
    if (!QTest::qWaitForWindowActive(&fenetre) || !QTest::qWaitFor([] {
            return velm::speaker().status() == velm::Speaker::Status::Ready;
        }, 10000)) {
        std::fprintf(stderr, "bench_lecture: the window or its voice is not ready\n");
        return 1;
    }

    Enregistreur son;
    std::vector<qint64> velm_ms, spd_ms;
    QElapsedTimer t;
    for (int i = 0; i < 15; ++i) {
        QTest::qWait(600); // what was cut short has played out
        qsizetype avant = son.position();
        t.start();
        QTest::keyClick(fenetre.trou[0], Qt::Key_F9);
        velm_ms.push_back(son.attendre_son(avant, t));
        QTest::keyClick(fenetre.trou[0], Qt::Key_F9);

        QTest::qWait(600);
        avant = son.position();
        QProcess spd;
        t.start();
        spd.start(QStringLiteral("spd-say"), {QStringLiteral("-l"), QStringLiteral("fr"), premiere});
        spd_ms.push_back(son.attendre_son(avant, t));
        spd.waitForFinished();
        QProcess::execute(QStringLiteral("spd-say"), {QStringLiteral("-C")});
    }
    if (std::count(velm_ms.begin(), velm_ms.end(), -1) || std::count(spd_ms.begin(), spd_ms.end(), -1)) {
        std::fprintf(stderr, "bench_lecture: a run was not heard\n");
        return 1;
    }
    const double a = mediane(velm_ms), b = mediane(spd_ms);
    const double r = a / std::max(b, 1.0);
    std::printf("READ     F9 %.0f ms, spd-say %.0f ms to the first sound (medians of 15)\n", a, b);
    std::printf("RATIO %-28s %6.2fx of %-24s goal <= 1.25x%s\n", "LectureF9", r, "SpdSay",
                r <= 1.25 ? "" : "  (missed)");
    return r <= 1.25 ? 0 : 1;
}

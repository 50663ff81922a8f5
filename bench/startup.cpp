// SPDX-License-Identifier: GPL-3.0-or-later
// The main window from construction (the group set-up included) to its
// first paint, against a bare frameless window holding the same widgets,
// offscreen.
#include "commun/appli.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/twips.h"
#include "peinture.h"
#include "ratio.h"
#include "signin/choix_elv.h"
#include "groups/groupes.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <array>
#include <memory>
#include <vector>

namespace {

using velm_bench::montrer_et_attendre;

velm::EtatPartage *etat()
{
    // With its first group made, as after the program's first start: an
    // empty folder would offer the new group's settings.
    static AppliTemporaire appli;
    static const bool groupe = velm::creer_groupe(appli.etat, 0);
    Q_UNUSED(groupe);
    return &appli.etat;
}

void ChoixElv(benchmark::State &state)
{
    velm::EtatPartage *e = etat();
    for (auto _ : state) {
        velm::Choix_elv f(*e);
        f.setWindowState(Qt::WindowMaximized);
        montrer_et_attendre(f);
    }
}

// The floor of the same work: a frameless window with the same plain
// widgets at the same places and in the same fonts: the two panels, the
// title and its shadow, the logo, the combo box, the four label buttons, the
// 44 slots, the hint line, and frames for the drawn frames and lines.
void BareWindow(benchmark::State &state)
{
    using velm::twipsRect;
    const QPixmap logo(QStringLiteral(VELM_DATA_DIR "/ressourc/LOGODRN.BMP"));
    for (auto _ : state) {
        QWidget w(nullptr, Qt::FramelessWindowHint);
        w.setGeometry(velm::screenArea());
        velm::setBackgroundColor(&w, velm::qbColor(8));
        QWidget panneau(&w);
        panneau.setGeometry((w.width() - velm::twips(9435)) / 2, int((w.height() - velm::twips(5835)) * 0.6),
                            velm::twips(9435), velm::twips(5835));
        velm::setBackgroundColor(&panneau, velm::qbColor(7));
        panneau.setFont(velm::windowsFont(QStringLiteral("MS Sans Serif"), 13.5, true));
        QWidget titre(&w);
        titre.setGeometry(panneau.x() + velm::twips(300), panneau.y() - velm::twips(800), velm::twips(7215),
                          velm::twips(735));
        std::vector<std::unique_ptr<QWidget>> enfants;
        for (int i : {0, 1}) {
            auto *t = new QLabel(QStringLiteral("VELM"), &titre);
            t->setFont(velm::windowsFont(QStringLiteral("Arial"), 24, true, true));
            t->move(velm::twipsPoint(360 + 60 * (1 - i), 60 + 60 * (1 - i)));
            enfants.emplace_back(t);
        }
        auto *image = new QLabel(&titre);
        image->setPixmap(logo);
        image->move(velm::twipsPoint(60, 60));
        enfants.emplace_back(image);
        auto *liste = new QComboBox(&panneau);
        liste->setGeometry(twipsRect(660, 210, 3435, 360));
        liste->setFont(velm::windowsFont(QStringLiteral("MS Sans Serif"), 9.75, true));
        enfants.emplace_back(liste);
        const QFont fleches = velm::windowsFont(QStringLiteral("Wingdings"), 18);
        for (QRect r : {twipsRect(240, 210, 375, 375), twipsRect(4140, 210, 375, 375), twipsRect(4620, 210, 435, 375),
                        twipsRect(8760, 270, 435, 315)}) {
            auto *b = new QLabel(velm::wingdingsGlyph(0xEF), &panneau);
            b->setFont(fleches);
            b->setGeometry(r);
            enfants.emplace_back(b);
        }
        for (QRect r : {twipsRect(0, 0, 9435, 5835), twipsRect(180, 210, 435, 375), twipsRect(4140, 210, 435, 375),
                        twipsRect(8760, 240, 435, 375), twipsRect(180, 210, 420, 360)}) {
            auto *f = new QFrame(&panneau);
            f->setFrameShape(QFrame::Box);
            f->setGeometry(r);
            enfants.emplace_back(f);
        }
        for (int k = 0; k < 44; ++k) {
            auto *c = new QLabel(&panneau);
            c->setAutoFillBackground(true);
            c->setGeometry(twipsRect((std::array{180, 2400, 4800, 7020})[k % 4], 780 + 420 * (k / 4), 2175, 375));
            enfants.emplace_back(c);
        }
        auto *conseil = new QLabel(&panneau);
        conseil->setGeometry(twipsRect(180, 5460, 9015, 225));
        conseil->setFont(velm::windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
        enfants.emplace_back(conseil);
        w.setWindowState(Qt::WindowMaximized);
        montrer_et_attendre(w);
    }
}

BENCHMARK(ChoixElv)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BareWindow)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return velm_bench::run(argc, argv, {{"ChoixElv", "BareWindow", "<= 1.5x", 1.5}});
}

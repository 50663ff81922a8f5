// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise window from construction to its first paint, offscreen:
// - on 201 gaps and 20 KB of text, against a bare window holding as many
//   plain labels and line edits at fixed places;
// - on one line of 5 MB of words with 200 gaps, against the same window on
//   the first 20 KB of that text;
// - on the 20 KB with the heaviest reading profile (24 points, the widest
//   spacing, syllables in colour), against the same window without one.
#include "commun/appli.h"
#include "commun/exercice_long.h"
#include "exercise/exercice.h"
#include "exercise/trous.h"
#include "platform/screen.h"
#include "peinture.h"
#include "ratio.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

using velm_bench::montrer_et_attendre;

struct Donnees {
    AppliTemporaire appli;
    velm::Exercice exercice;
    QStringList mots; // the words the window lays out
    Donnees()
    {
        exercice = velm::lire_exercice_depuis(exercice_long(), appli.etat.libelles);
        velm::trous t(appli.etat, exercice);
        for (const QLabel *l : std::as_const(t.texte))
            mots << l->text();
    }
};

Donnees &donnees()
{
    static Donnees d;
    return d;
}

// A title, then one line of 5 MB of words with 200 gaps spread along it.
QByteArray texte_geant()
{
    QByteArray ligne;
    ligne.reserve(5'100'000);
    for (int i = 0; ligne.size() < 5'000'000; ++i) {
        if (i % 4000 == 0 && i / 4000 < 200)
            ligne += "<mot> ";
        ligne += "parole" + QByteArray::number(i % 97) + ' ';
    }
    return "Texte g\xe9""ant\r\n" + ligne + "\r\n";
}

struct Geant {
    AppliTemporaire appli;
    velm::Exercice entier, debut;
    Geant()
    {
        const QByteArray texte = texte_geant();
        entier = velm::lire_exercice_depuis(texte, appli.etat.libelles);
        debut = velm::lire_exercice_depuis(texte.first(20'000), appli.etat.libelles);
    }
};

Geant &geant()
{
    static Geant g;
    return g;
}

// The exercise window on one exercise, from construction to first paint.
void fenetre(benchmark::State &state, velm::EtatPartage &etat, const velm::Exercice &exercice,
             const std::optional<velm::ProfilLecture> &profil = std::nullopt)
{
    for (auto _ : state) {
        velm::trous t(etat, exercice, nullptr, profil);
        montrer_et_attendre(t);
    }
}

void ProfilLourd(benchmark::State &state)
{
    velm::ProfilLecture p;
    p.taille = 24;
    p.lettres = 35;
    p.couleurs = velm::CouleursProfil::Syllabes;
    fenetre(state, donnees().appli.etat, donnees().exercice, p);
}

void Geant5Mo(benchmark::State &state)
{
    fenetre(state, geant().appli.etat, geant().entier);
}

void Debut20Ko(benchmark::State &state)
{
    fenetre(state, geant().appli.etat, geant().debut);
}

void FenetreTrous(benchmark::State &state)
{
    fenetre(state, donnees().appli.etat, donnees().exercice);
}

void FenetreNue(benchmark::State &state)
{
    Donnees &d = donnees();
    for (auto _ : state) {
        QWidget w(nullptr, Qt::FramelessWindowHint);
        w.setGeometry(velm::screenArea());
        int k = 0;
        for (const QString &m : std::as_const(d.mots)) {
            auto *l = new QLabel(m, &w);
            l->setGeometry(20 + (k % 12) * 50, 60 + (k / 12) * 2, 48, 16);
            ++k;
        }
        for (qsizetype j = 0; j < d.exercice.trous.size(); ++j) {
            auto *e = new QLineEdit(&w);
            e->setGeometry(20 + int(j % 12) * 50, 70 + int(j / 12) * 20, 48, 16);
        }
        montrer_et_attendre(w);
    }
}

BENCHMARK(FenetreTrous)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(FenetreNue)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Geant5Mo)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(Debut20Ko)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ProfilLourd)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return velm_bench::run(argc, argv,
                           {{"FenetreTrous", "FenetreNue", "<= 1.5x", 1.5}, {"Geant5Mo", "Debut20Ko", "<= 2x", 2},
                            {"ProfilLourd", "FenetreTrous", "<= 1.5x", 1.5}});
}

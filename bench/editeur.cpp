// SPDX-License-Identifier: GPL-3.0-or-later
// The editor and its import dialog, from construction to first paint,
// offscreen:
// - the editor in edit mode on a 1 MB exercise file, against a bare window
//   holding the same text box class given the same text;
// - the import dialog on a folder of 10,000 files, half of them matching its
//   pattern, against listing that folder with QDir into a bare QListWidget.
#include "commun/appli.h"
#include "editor/editeur.h"
#include "editor/ouvre.h"
#include "exercise/exercice.h"
#include "foundation/validateur.h"
#include "platform/memory.h"
#include "platform/palette.h"
#include "peinture.h"
#include "ratio.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>


namespace {

using velm_bench::montrer_et_attendre;

void ecrire(const QString &chemin, const QByteArray &contenu)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size())
        qFatal("cannot write a benchmark file");
}

struct Donnees {
    AppliTemporaire appli;
    QString exercice; // the 1 MB file
    QString texte;    // its text as the box shows it
    Donnees()
    {
        const QString dossier = velm::dossier_exercices(appli.etat);
        QDir().mkpath(dossier);
        QByteArray contenu = "Un tr\xe8s long exercice\r\n";
        for (int i = 0; contenu.size() < 1'000'000; ++i)
            contenu += "Ligne " + QByteArray::number(i) + " : le <chat> boit du lait, puis il dort au soleil.\r\n";
        contenu += "@AUne aide\r\n@P1\r\n@G1\r\n@T2\r\n@LF\r\n";
        exercice = dossier + QStringLiteral("/LONG.TRO");
        ecrire(exercice, contenu);
        texte = velm::lire_exercice_edite(contenu, false, {}).texte;
        // 10,000 files, one in two with the extension of the pattern.
        for (int i = 0; i < 10'000; ++i)
            ecrire(dossier + QStringLiteral("/F%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(i % 2 ? "TRO" : "TXT"),
                   "T\r\n");
    }
};

Donnees &donnees()
{
    static Donnees d;
    return d;
}

void EditeurUnMo(benchmark::State &state)
{
    Donnees &d = donnees();
    for (auto _ : state) {
        velm::Editeur e(d.appli.etat, velm::ModeEditeur::Modifier, d.exercice);
        montrer_et_attendre(e);
    }
}

void BoiteNue(benchmark::State &state)
{
    Donnees &d = donnees();
    for (auto _ : state) {
        QDialog w;
        w.resize(605, 450);
        velm::TexteCp1252 t(&w);
        t.setGeometry(8, 72, 569, 297);
        t.setFont(velm::windowsFont(QStringLiteral("Times New Roman"), 12, true)); // the exercise's options
        t.setPlainText(d.texte);
        montrer_et_attendre(w);
    }
}

void OuvreDixMille(benchmark::State &state)
{
    Donnees &d = donnees();
    for (auto _ : state) {
        velm::ouvre o(d.appli.etat, velm::ModeOuvre::Ouvrir);
        montrer_et_attendre(o);
    }
}

void ListeNue(benchmark::State &state)
{
    Donnees &d = donnees();
    const QString dossier = velm::dossier_exercices(d.appli.etat);
    for (auto _ : state) {
        QDialog w;
        w.resize(286, 251);
        QListWidget l(&w);
        l.setGeometry(12, 36, 125, 158);
        l.addItems(QDir(dossier).entryList({QStringLiteral("*.TRO")}, QDir::Files, QDir::Name));
        montrer_et_attendre(w);
    }
}

BENCHMARK(EditeurUnMo)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BoiteNue)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(OuvreDixMille)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ListeNue)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velm::keepFreedMemory(); // as the program does at start
    QApplication app(argc, argv);
    return velm_bench::run(argc, argv,
                           {{"EditeurUnMo", "BoiteNue", "<= 1.3x", 1.3}, {"OuvreDixMille", "ListeNue", "<= 1.5x", 1.5}},
                           velm_bench::Ordre::Alterne);
}

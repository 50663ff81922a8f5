// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's spelling check on a 1 MB exercise, offscreen, against the same
// editor given no dictionary:
// - a character typed at the end of the text, until painted (a sentence,
//   key by key);
// - the editor from construction to first paint.
#include "commun/appli.h"
#include "editor/correcteur.h"
#include "editor/editeur.h"
#include "foundation/validateur.h"
#include "platform/memory.h"
#include "peinture.h"
#include "ratio.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTextCursor>
#include <QThreadPool>

#include <memory>
#include <vector>

namespace {

using velm_bench::montrer_et_attendre;

struct Donnees {
    AppliTemporaire appli;
    QString exercice;
    Donnees()
    {
        const QString dossier = velm::dossier_exercices(appli.etat);
        QDir().mkpath(dossier);
        QByteArray contenu = "Un tr\xe8s long exercice\r\n";
        for (int i = 0; contenu.size() < 1'000'000; ++i)
            contenu += "Ligne " + QByteArray::number(i)
                       + " : le <chat> boit du lait, puis il dort au soleil pr\xe8s de la fen\xeatre.\r\n";
        contenu += "@LF\r\n";
        exercice = dossier + QStringLiteral("/LONG.TRO");
        QFile f(exercice);
        if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size())
            qFatal("cannot write a benchmark file");
    }
};

Donnees &donnees()
{
    static Donnees d;
    return d;
}

// While it lives, editors find no dictionary.
struct SansDictionnaire {
    velm::DictionaryOpener avant =
        velm::replaceDictionaryOpener([](const QString &) { return std::unique_ptr<velm::Dictionary>(); });
    ~SansDictionnaire() { velm::replaceDictionaryOpener(avant); }
};

// An editor on the 1 MB exercise, shown, its text checked, caret at the end.
std::unique_ptr<velm::Editeur> editeur_pret()
{
    auto e = std::make_unique<velm::Editeur>(donnees().appli.etat, velm::ModeEditeur::Modifier, donnees().exercice);
    QSignalSpy choisi(e->orthographe, &velm::Correcteur::dictionnaire_choisi);
    montrer_et_attendre(*e);
    if (choisi.isEmpty() && !choisi.wait(30000))
        qFatal("no dictionary chosen");
    while (!e->orthographe->a_jour())
        QCoreApplication::processEvents();
    e->Saisie_exo->setFocus();
    e->Saisie_exo->moveCursor(QTextCursor::End);
    return e;
}

// A teacher's sentence typed key by key, again and again, each on a line of
// its own (Return is one of the keys): each key makes a word or a part of
// one that the dictionary is asked about. Sentences run together into one
// line would make each case's last line as long as its number of runs, and
// the case with more runs pay for a longer line.
void taper(benchmark::State &state, velm::Editeur &e)
{
    const QString phrase = QStringLiteral("Le renard dit au corbeau : que vous me semblez beau !\r");
    qsizetype i = 0;
    for (auto _ : state) {
        const QString c = phrase.mid(i++ % phrase.size(), 1);
        const int touche = c == u"\r" ? Qt::Key_Return : 0;
        QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, c);
        QApplication::sendEvent(e.Saisie_exo, &appui);
        QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier, c);
        QApplication::sendEvent(e.Saisie_exo, &relache);
        e.Saisie_exo->viewport()->repaint(); // laid out and painted
        QCoreApplication::processEvents();
    }
}

// Made at their first run, gone before the application.
std::unique_ptr<velm::Editeur> avec, sans_orthographe;

void FrappeOrthographe(benchmark::State &state)
{
    if (!avec)
        avec = editeur_pret();
    velm::Editeur *e = avec.get();
    if (!e->orthographe->actif())
        state.SkipWithError("no French dictionary installed");
    taper(state, *e);
}

void FrappeSans(benchmark::State &state)
{
    if (!sans_orthographe) {
        SansDictionnaire aucun;
        sans_orthographe = editeur_pret();
    }
    taper(state, *sans_orthographe);
}

// Each editor starts opening its dictionary once painted; the opening ends
// between runs, so that each run starts on a quiet machine, as a teacher's
// first opening does.
void peindre(benchmark::State &state)
{
    for (auto _ : state) {
        {
            velm::Editeur e(donnees().appli.etat, velm::ModeEditeur::Modifier, donnees().exercice);
            montrer_et_attendre(e);
        }
        state.PauseTiming();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void PeintureOrthographe(benchmark::State &state)
{
    peindre(state);
}

void PeintureSans(benchmark::State &state)
{
    SansDictionnaire sans;
    peindre(state);
}

BENCHMARK(FrappeOrthographe)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(FrappeSans)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(PeintureOrthographe)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(PeintureSans)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velm::keepFreedMemory(); // as the program does at start
    QApplication app(argc, argv);
    const int status = velm_bench::run(argc, argv,
                                       {{"FrappeOrthographe", "FrappeSans", "<= 1.3x", 1.3},
                                        {"PeintureOrthographe", "PeintureSans", "<= 1.5x", 1.5}});
    avec.reset();
    sans_orthographe.reset();
    return status;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A worksheet PDF of 50 exercises with word bank and answer key, against
// Qt's QTextDocument printing the same texts (answers in place, no blanks,
// no bank) to a PDF writer in memory.
#include "commun/appli.h"
#include "exercise/feuille_pdf.h"
#include "ratio.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

constexpr int kExercices = 50;

struct Donnees {
    AppliTemporaire appli;
    QList<velm::Exercice> exercices;
    QString textes; // every text with its answers, one after the other
    Donnees()
    {
        for (int i = 0; i < kExercices; ++i) {
            QByteArray f = "Le corbeau et le renard " + QByteArray::number(i) + "\r\n";
            for (int l = 0; l < 12; ++l)
                f += "Ma\xeetre <corbeau>, sur un <arbre> perch\xe9, tenait en son bec un <fromage>.\r\n"
                     "Ma\xeetre <renard>, par l'<odeur> all\xe9" "ch\xe9, lui tint \xe0 peu pr\xe8s ce <langage>.\r\n";
            f += "@AUne fable de La Fontaine.\r\n";
            exercices.append(velm::lire_exercice_depuis(f, appli.etat.libelles));
            QString t = exercices.last().texte;
            textes += exercices.last().titre + u'\n' + t.remove(u'<').remove(u'>') + u'\n';
        }
    }
};

Donnees &donnees()
{
    static Donnees d;
    return d;
}

void FicheCinquante(benchmark::State &state)
{
    Donnees &d = donnees();
    velm::OptionsFeuille o;
    o.banque = o.corrige = o.aide = true;
    for (auto _ : state) {
        QList<velm::Feuille> feuilles;
        for (const velm::Exercice &e : d.exercices)
            feuilles.append(velm::faire_feuille(e, o));
        benchmark::DoNotOptimize(velm::pdf_feuilles(d.appli.etat, feuilles));
    }
}

void DocumentNu(benchmark::State &state)
{
    Donnees &d = donnees();
    for (auto _ : state) {
        QBuffer tampon;
        tampon.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&tampon);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            QTextDocument doc;
            doc.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
            doc.setPlainText(d.textes);
            doc.documentLayout()->setPaintDevice(&pdf);
            doc.setPageSize(QSizeF(pdf.width(), pdf.height()));
            doc.print(&pdf);
        }
        benchmark::DoNotOptimize(tampon.data());
    }
}

BENCHMARK(FicheCinquante)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(DocumentNu)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<char *> arguments(argv, argv + argc);
    char alterner[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, alterner);
    int n = int(arguments.size());
    return velm_bench::run(n, arguments.data(), {{"FicheCinquante", "DocumentNu", "<= 1.5x", 1.5}});
}

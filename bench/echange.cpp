// SPDX-License-Identifier: GPL-3.0-or-later
// Exchange with Moodle: exporting 500 exercise files to one Moodle XML file
// against reading them with lire_exercice and writing their text with
// QXmlStreamWriter alone; importing a 2 MB Moodle XML file of 500 cloze
// questions against parsing it with QXmlStreamReader alone.
#include "exercise/echange.h"
#include "foundation/c_fic.h"
#include "foundation/scaption1.h"
#include "platform/memory.h"
#include "ratio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

constexpr int kExercices = 500;

// 500 exercises of some 2 KB each: ten lines of text, twenty gaps, help.
const QStringList &fichiers()
{
    // Kept as a static so the directory, and the files in it, last until the program exits.
    static QTemporaryDir dossier;
    static const QStringList liste = [] {
        QStringList l;
        for (int i = 0; i < kExercices; ++i) {
            QByteArray b = "Exercice " + QByteArray::number(i) + "\r\n";
            for (int k = 0; k < 10; ++k)
                b += "Le chat <dort> sur le canap\xe9 pendant que la pluie <tombe> doucement & s\xfbrement "
                     "sur les toits de la ville, o\xf9 l'on entend les cloches sonner.\r\n";
            b += "@AUne aide pour l'\xe9l\xe8ve.\r\n@P1\r\n@G1\r\n@T2\r\n@LF\r\n";
            // Names run from EX0000.TRO to EX0499.TRO, zero-padded to four digits.
            const QString f = dossier.filePath(QStringLiteral("EX%1.TRO").arg(i, 4, 10, QLatin1Char('0')));
            QFile fichier(f);
            // A short write is treated as a failure like a failed open, so no benchmark runs on a
            // truncated file.
            if (!fichier.open(QIODevice::WriteOnly) || fichier.write(b) != b.size())
                qFatal("cannot write a benchmark file");
            l << f;
        }
        return l;
    }();
    return liste;
}

void ExportMoodle(benchmark::State &state)
{
    for (auto _ : state) {
        QList<velm::ExerciceEdite> liste;
        for (const QString &f : fichiers())
            liste += velm::lire_exercice_edite(*velm::lire_donnees(f, velm::kBorneGrand), false, {});
        // Collects what ecrire_moodle leaves out; it is read nowhere, but the export needs a place
        // to put it.
        QList<velm::Remarque> ecartes;
        benchmark::DoNotOptimize(velm::ecrire_moodle(liste, &ecartes));
    }
}

void LireEtEcrireXml(benchmark::State &state)
{
    // An empty catalogue is enough, because only the title, text and help are written out.
    velm::Catalogue c;
    for (auto _ : state) {
        QByteArray octets;
        QXmlStreamWriter w(&octets);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("quiz"));
        for (const QString &f : fichiers()) {
            const std::optional<velm::Exercice> e = velm::lire_exercice(f, c);
            w.writeStartElement(QStringLiteral("question"));
            w.writeTextElement(QStringLiteral("name"), e->titre);
            w.writeStartElement(QStringLiteral("text"));
            // The text goes in as CDATA, so the writer copies it without escaping <, > or &.
            w.writeCDATA(e->texte);
            w.writeEndElement();
            // An exercise with no help gets an empty feedback element, so every question keeps the
            // same shape.
            w.writeTextElement(QStringLiteral("generalfeedback"), e->aide.value_or(QString()));
            w.writeEndElement();
        }
        w.writeEndDocument();
        benchmark::DoNotOptimize(octets);
    }
}

// 500 cloze questions by hand, of every gap kind, some 4 KB each.
const QByteArray &quiz()
{
    static const QByteArray octets = [] {
        QByteArray b = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
        for (int i = 0; i < kExercices; ++i) {
            b += "<question type=\"cloze\">\n<name><text>Question " + QByteArray::number(i)
                 + "</text></name>\n<questiontext format=\"html\"><text><![CDATA[";
            // Each question holds 19 paragraphs, and each paragraph has four gaps of different
            // kinds, so the importer meets every kind in every question.
            for (int k = 0; k < 19; ++k)
                b += "<p>Le chat {1:SHORTANSWER_C:=dort#Bien} sur le canap&eacute; pendant que la pluie "
                     "{1:MULTICHOICE:=tombe~monte~chante} doucement, et {1:NUMERICAL:=12:0.5} gouttes "
                     "{1:SA:=sonnent~%50%tintent} &amp; s&ucirc;rement sur les toits.</p>\n";
            b += "]]></text></questiontext>\n<generalfeedback format=\"html\"><text><![CDATA[<p>Une aide.</p>]]>"
                 "</text></generalfeedback>\n</question>\n";
        }
        // The closing tag is added after the loop, so the document is well formed for both
        // readers.
        return b + "</quiz>\n";
    }();
    return octets;
}

void ImportMoodle(benchmark::State &state)
{
    for (auto _ : state) {
        const velm::Import import = velm::lire_moodle(quiz());
        // Times the full import, parsing and then preparing the exercises, against the bare XML
        // scan below.
        benchmark::DoNotOptimize(velm::preparer_import(import, false));
    }
}

void LireMoodle(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(velm::lire_moodle(quiz()));
}

void LireXmlSeul(benchmark::State &state)
{
    for (auto _ : state) {
        QXmlStreamReader x(quiz());
        qsizetype total = 0;
        while (!x.atEnd()) {
            // CDATA sections also come back as Characters tokens, so the total counts the question
            // texts too, and summing it keeps the scan from being optimized away.
            if (x.readNext() == QXmlStreamReader::Characters)
                total += x.text().size();
        }
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(ExportMoodle)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LireEtEcrireXml)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ImportMoodle)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LireMoodle)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LireXmlSeul)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    // Set before any file is built or parsed, so memory behaves during the timings as it does when
    // the program runs.
    velm::keepFreedMemory(); // as the program does at start
    // Stops before timing if the parser finds other than 500 questions or the file is under 2 <<
    // 20 bytes (2 MiB), since the ratios would then compare other work.
    if (velm::lire_moodle(quiz()).exercices.size() != kExercices || quiz().size() < (2 << 20))
        qFatal("the benchmark's Moodle file is not what it should be");
    return velm_bench::run(argc, argv,
                           {{"ExportMoodle", "LireEtEcrireXml", "<= 1.5x", 1.5},
                            {"ImportMoodle", "LireXmlSeul", "<= 2x", 2.0},
                            {"LireMoodle", "LireXmlSeul", "report", 0}});
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A worksheet PDF of 50 exercises with word bank and answer key, against
// Qt's QTextDocument printing the same exercises (answers in place, no
// blanks, no bank, no key) to a PDF writer in memory.
//
// The baseline does the visible work every worksheet does besides its
// blanks, bank and key: the same page margins, each exercise from a new
// page under the lines for name, class and date, its title bold, larger
// and centred, its text at the same line spacing, its help at the foot in
// italics. It used to print the bare texts one after the other in one
// font at Qt's default margins: one font embedded instead of four, 21
// pages instead of 50, no header, no title.
#include "commun/appli.h"
#include "exercise/feuille_pdf.h"
#include "ratio.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr int kExercices = 50;

struct Donnees {
    AppliTemporaire appli;
    QList<velm::Exercice> exercices;
    QStringList textes; // each text with its answers, its lines as paragraphs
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
            textes.append(t.remove(u'<').remove(u'>').replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator)));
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

QTextCharFormat caracteres(const QString &police, double points, bool gras = false, bool italique = false)
{
    QTextCharFormat f;
    f.setFontFamilies({police});
    f.setFontPointSize(points);
    f.setFontWeight(gras ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italique);
    return f;
}

QTextBlockFormat paragraphe(double interligne, double avant, double apres, Qt::Alignment alignement = Qt::AlignLeft)
{
    QTextBlockFormat b;
    b.setLineHeight(interligne * 100, QTextBlockFormat::ProportionalHeight);
    b.setTopMargin(avant);
    b.setBottomMargin(apres);
    b.setAlignment(alignement);
    return b;
}

void DocumentNu(benchmark::State &state)
{
    Donnees &d = donnees();
    const velm::EtatPartage &etat = d.appli.etat;
    QString entete;
    for (const auto &[numero, traits] : {std::pair{459, 28}, {460, 12}, {461, 14}})
        entete += QString(etat.libelle(numero)).replace(u' ', QChar::Nbsp) + QChar::Nbsp + QString(traits, u'_')
                  + QStringLiteral("    ");
    entete = entete.trimmed();
    for (auto _ : state) {
        QBuffer tampon;
        tampon.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&tampon);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageMargins(QMarginsF(18, 15, 18, 15), QPageLayout::Millimeter);
            QTextDocument doc;
            doc.setUndoRedoEnabled(false);
            doc.setDocumentMargin(0);
            {
                QTextCursor c(&doc);
                c.beginEditBlock();
                for (qsizetype i = 0; i < d.exercices.size(); ++i) {
                    const velm::Exercice &e = d.exercices[i];
                    QTextBlockFormat haut = paragraphe(1.0, 0, 24);
                    if (i > 0) {
                        haut.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                        c.insertBlock(haut);
                    } else {
                        c.setBlockFormat(haut);
                    }
                    c.insertText(entete, caracteres(etat.libelle(377), 11));
                    c.insertBlock(paragraphe(1.0, 0, 18, Qt::AlignHCenter));
                    c.insertText(e.titre, caracteres(e.police, 12 * 1.4, true));
                    c.insertBlock(paragraphe(1.3, 0, 0));
                    c.insertText(d.textes[i], caracteres(e.police, 12));
                    c.insertBlock(paragraphe(1.2, 24, 0));
                    c.insertText(etat.libelle(467) + u' ', caracteres(e.police, 11, true, true));
                    c.insertText(e.aide->trimmed(), caracteres(e.police, 11, false, true));
                }
                c.endEditBlock();
            }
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
    return velm_bench::run(argc, argv, {{"FicheCinquante", "DocumentNu", "<= 1.5x", 1.5}}, velm_bench::Ordre::Alterne);
}

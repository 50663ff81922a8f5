// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/feuille_pdf.h"

#include "foundation/etat_partage.h"
#include "platform/lines.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>


namespace velm {
namespace {

// Handwriting takes more room than print: underscores per character of a
// blank's width.
constexpr double kTraitsParCaractere = 1.5;
constexpr QChar kInsecable(0x00A0);

QTextCharFormat caracteres(const QString &police, double points, bool gras = false, bool italique = false)
{
    QTextCharFormat f;
    f.setFontFamilies({police});
    f.setFontPointSize(points);
    f.setFontWeight(gras ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italique);
    // Advances in whole dots of the writer (1/1200 inch, far below what
    // paper or eye tells apart): every glyph's place is written as a short
    // whole number instead of six decimals, a quarter less PDF to write and
    // to compress.
    f.setFontHintingPreference(QFont::PreferFullHinting);
    return f;
}

QTextBlockFormat paragraphe(double interligne, double espace_apres, Qt::Alignment alignement = Qt::AlignLeft)
{
    QTextBlockFormat b;
    b.setLineHeight(interligne * 100, QTextBlockFormat::ProportionalHeight);
    b.setBottomMargin(espace_apres);
    b.setAlignment(alignement);
    return b;
}

// Writes the worksheets into a document, block after block.
class Redaction {
public:
    // One edit block: outside one, every insertion lays its paragraph out
    // again to place the cursor; at its end the document is laid out once.
    Redaction(QTextDocument &doc, const EtatPartage &etat) : c_(&doc), etat_(etat) { c_.beginEditBlock(); }
    ~Redaction()
    {
        // Each paragraph keeps the glyphs shaped for its lines: by default
        // a paragraph lets them go once laid out, and drawing it shapes
        // the whole text a second time.
        for (QTextBlock b = c_.document()->begin(); b.isValid(); b = b.next())
            b.layout()->setCacheEnabled(true);
        c_.endEditBlock();
    }
    Q_DISABLE_COPY_MOVE(Redaction)

    void feuille(const Feuille &f)
    {
        const double corps = f.gros ? 16 : 12;
        const double interligne = f.gros ? 1.5 : 1.3;
        const QTextCharFormat texte = caracteres(f.police, corps);

        bloc(paragraphe(1.0, 24), true);
        // In the first font of the catalogue and one size whatever the
        // exercise's: a fixed-pitch font or large print would push the date
        // onto a second line.
        QString ligne;
        for (const auto &[numero, traits] : {std::pair{459, 28}, {460, 12}, {461, 14}})
            ligne += QString(etat_.libelle(numero)).replace(u' ', kInsecable) + kInsecable + QString(traits, u'_')
                     + QStringLiteral("    ");
        c_.insertText(ligne.trimmed(), caracteres(etat_.libelle(377), 11));

        bloc(paragraphe(1.0, 18, Qt::AlignHCenter));
        c_.insertText(f.titre, caracteres(f.police, corps * 1.4, true));

        bloc(paragraphe(interligne, 0));
        // A blank in the text's own format: a paragraph stays one run of
        // text to lay out and to draw, however many blanks it holds. The
        // whole text goes in at once, its lines as paragraphs of the format
        // just set.
        QString corps_texte;
        for (const MorceauFeuille &m : f.morceaux) {
            if (m.numero > 0) {
                corps_texte += u'(' + QString::number(m.numero) + u')'
                               + QString(qRound(m.largeur * kTraitsParCaractere), u'_');
                continue;
            }
            // A lone CR or LF stays inside its line, as on screen.
            QString t = m.texte;
            t.replace(kCrLf, QString(QChar::ParagraphSeparator)).replace(u'\r', u' ').replace(u'\n', u' ');
            corps_texte += t;
        }
        c_.insertText(corps_texte, texte);

        if (!f.banque.isEmpty()) {
            QTextFrameFormat cadre;
            cadre.setBorder(1);
            cadre.setPadding(8);
            cadre.setTopMargin(24);
            cadre.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            cadre.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            c_.insertFrame(cadre);
            c_.setBlockFormat(paragraphe(1.0, 6));
            c_.insertText(etat_.libelle(452), caracteres(f.police, corps, true));
            c_.insertBlock(paragraphe(interligne, 0));
            QStringList mots = f.banque;
            for (QString &mot : mots)
                mot.replace(u' ', kInsecable); // an answer of several words stays whole
            c_.insertText(mots.join(QStringLiteral("   \u2013   ")), texte);
            c_.movePosition(QTextCursor::End);
        }

        if (!f.aide.isEmpty()) {
            QTextBlockFormat b = paragraphe(1.2, 0);
            b.setTopMargin(24);
            bloc(b);
            c_.insertText(etat_.libelle(467) + u' ', caracteres(f.police, corps - 1, true, true));
            QString aide = f.aide;
            aide.replace(kCrLf, QString(QChar::LineSeparator));
            c_.insertText(aide, caracteres(f.police, corps - 1, false, true));
        }
    }

    // The numbered answers of every worksheet that has them, from a new page.
    void corriges(const QList<Feuille> &feuilles)
    {
        bool saut = true;
        for (const Feuille &f : feuilles) {
            if (f.corrige.isEmpty())
                continue;
            const double corps = f.gros ? 16 : 12;
            if (saut) {
                bloc(paragraphe(1.0, 18, Qt::AlignHCenter), true);
                c_.insertText(etat_.libelle(462), caracteres(f.police, corps * 1.4, true));
                saut = false;
            }
            QTextBlockFormat b = paragraphe(1.0, 6);
            b.setTopMargin(12);
            bloc(b);
            c_.insertText(f.titre, caracteres(f.police, corps, true));
            QStringList reponses;
            for (qsizetype i = 0; i < f.corrige.size(); ++i)
                reponses << QString::number(i + 1) + u'.' + kInsecable + QString(f.corrige[i]).replace(u' ', kInsecable);
            bloc(paragraphe(f.gros ? 1.5 : 1.2, 0));
            c_.insertText(reponses.join(QStringLiteral("      ")), caracteres(f.police, corps));
        }
    }

private:
    // A new paragraph; the document's first one is already there.
    void bloc(QTextBlockFormat format, bool nouvelle_page = false)
    {
        if (nouvelle_page && !premier_)
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (premier_)
            c_.setBlockFormat(format);
        else
            c_.insertBlock(format);
        premier_ = false;
    }

    QTextCursor c_;
    const EtatPartage &etat_;
    bool premier_ = true;
};

} // namespace

QByteArray pdf_feuilles(const EtatPartage &etat, const QList<Feuille> &feuilles)
{
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&tampon);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(18, 15, 18, 15), QPageLayout::Millimeter);
        pdf.setCreator(etat.libelle(800));
        if (!feuilles.isEmpty())
            pdf.setTitle(feuilles.constFirst().titre);

        // Laid out on the PDF's own resolution and page, and painted page by
        // page: QTextDocument::print() would lay it out again on a page of
        // its own choosing, with page numbers. The page is set before the
        // text goes in: a document given its layout afterwards is laid out
        // at once on the screen's resolution, for nothing.
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        doc.setDocumentMargin(0);
        doc.documentLayout()->setPaintDevice(&pdf);
        doc.setPageSize(QSizeF(pdf.width(), pdf.height()));
        {
            Redaction r(doc, etat);
            for (const Feuille &f : feuilles)
                r.feuille(f);
            r.corriges(feuilles);
        }

        QPainter peintre(&pdf);
        const QSizeF page = doc.pageSize();
        const int pages = doc.pageCount();
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                pdf.newPage();
            peintre.save();
            peintre.translate(0, -page.height() * i);
            // A line that only touches the page's edge belongs to the next
            // page: drawn here too, it would be hidden on paper but still
            // read by a text extractor or a screen reader.
            doc.drawContents(&peintre, QRectF(QPointF(0, page.height() * i), page).adjusted(0, 1, 0, -1));
            peintre.restore();
        }
    }
    return tampon.data();
}

} // namespace velm

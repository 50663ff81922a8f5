// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/validateur.h"

#include "platform/codepage.h"
#include "platform/lines.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include <algorithm>

namespace velm {
namespace {

bool admis(QChar c)
{
    return c.category() != QChar::Other_Control && unicodeToCp1252(c.unicode()) >= 0;
}

// What a multi-line box keeps of a text: its line breaks, as "\n", and the
// characters the code page holds.
QString filtrer(QStringView texte)
{
    QString garde;
    garde.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (c == u'\r') {
            if (i + 1 < texte.size() && texte[i + 1] == u'\n')
                ++i;
            garde += u'\n';
        } else if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            garde += u'\n';
        } else if (admis(c)) {
            garde += c;
        }
    }
    return garde;
}

} // namespace

QValidator::State ValidateurCp1252::validate(QString &input, int &pos) const
{
    const auto fin_de_ligne = [](QChar c) {
        return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
    };
    // Nearly always one line already: checked without a copy, which a giant
    // title would make slow at every change of focus.
    if (std::none_of(input.cbegin(), input.cend(), fin_de_ligne))
        return std::all_of(input.cbegin(), input.cend(), admis) ? Acceptable : Invalid;
    // One line: a line end (LF, CR LF or CR) becomes a space, and the one
    // that closes a pasted text, just before the cursor, goes.
    QString ligne;
    ligne.reserve(input.size());
    int curseur = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (fin_de_ligne(c)) {
            qsizetype fin = i + 1;
            if (c == u'\r' && fin < input.size() && input[fin] == u'\n')
                ++fin;
            if (fin == pos) {
                curseur -= int(fin - i);
            } else {
                ligne += u' ';
                if (pos >= fin)
                    curseur -= int(fin - i - 1);
            }
            i = fin - 1;
        } else if (admis(c)) {
            ligne += c;
        } else {
            return Invalid;
        }
    }
    input = ligne;
    pos = curseur;
    return Acceptable;
}

TexteCp1252::TexteCp1252(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    // Lines break between words only: breaking anywhere as well costs time
    // that grows with the square of an unbroken run's length.
    setWordWrapMode(QTextOption::WordWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString TexteCp1252::texte() const
{
    // The raw text: toPlainText() would turn non-breaking spaces into spaces.
    QString t = document()->toRawText();
    t.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return t.replace(u'\n', kCrLf);
}

void TexteCp1252::montrer(const QString &texte)
{
    setPlainText(texte); // the document takes CR LF as one line break
}

void TexteCp1252::inserer(const QString &texte)
{
    insertPlainText(filtrer(texte));
}

qsizetype TexteCp1252::longueur() const
{
    // characterCount() holds one separator per block, the last included.
    return document()->characterCount() - 1 + document()->blockCount() - 1;
}

void TexteCp1252::keyPressEvent(QKeyEvent *event)
{
    const QString t = event->text();
    for (QChar c : t) {
        if (c.category() != QChar::Other_Control && !admis(c)) {
            event->accept(); // dropped, as a validator would
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TexteCp1252::inputMethodEvent(QInputMethodEvent *event)
{
    const QString garde = filtrer(event->commitString());
    if (garde != event->commitString())
        event->setCommitString(garde, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(event);
}

void TexteCp1252::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText())
        inserer(source->text());
}

} // namespace velm

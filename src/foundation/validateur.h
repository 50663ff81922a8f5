// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QPlainTextEdit>
#include <QValidator>

namespace velm {

// Accepts only characters that Windows-1252 can hold and no control
// characters, so nothing typed is ever replaced when it is written to a file.
// The boxes hold one line: a pasted line end becomes a space.
class ValidateurCp1252 final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// A multi-line text box under the same rule: a key, a paste or an input
// method that would bring another character brings only what the code page
// holds; line breaks stay. Tab moves to the next control.
class TexteCp1252 final : public QPlainTextEdit {
public:
    explicit TexteCp1252(QWidget *parent = nullptr);

    // The text with CR LF line ends, as the files hold it.
    QString texte() const;
    // Shows a text whose lines end with CR LF (or LF).
    void montrer(const QString &texte);
    // Replaces the selection, or inserts at the caret, keeping only what the
    // code page holds.
    void inserer(const QString &texte);
    // Characters as the file counts them: a line break is two.
    qsizetype longueur() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace velm

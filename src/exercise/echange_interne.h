// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the readers and writers of exchange formats share; not for callers.
#include "exercise/echange.h"

#include <QString>
#include <QVarLengthArray>

#include <algorithm>

namespace velm::echange {

// A text file's characters: UTF-8 (a byte order mark dropped), or
// Windows-1252 when the bytes are not valid UTF-8; without kMarqueTrou.
QString decoder_texte(QByteArrayView octets);

// A string written piece by piece into room taken once: the readers build
// megabytes of text from thousands of short pieces, and a library call per
// piece costs more than its copy.
class Ecriture {
public:
    explicit Ecriture(qsizetype prevu) : texte_(qMax(prevu, qsizetype(16)), Qt::Uninitialized), p_(texte_.data()) {}
    void ajouter(QChar c)
    {
        place(1);
        p_[n_++] = c;
    }
    void ajouter(QStringView s)
    {
        place(s.size());
        std::copy(s.begin(), s.end(), p_ + n_);
        n_ += s.size();
    }
    bool vide() const { return n_ == 0; }
    QChar dernier() const { return n_ > 0 ? p_[n_ - 1] : QChar(); }
    QString fin() &&
    {
        texte_.truncate(n_);
        return std::move(texte_);
    }

private:
    void place(qsizetype n)
    {
        if (n_ + n > texte_.size()) {
            texte_.resize(qMax(2 * texte_.size(), n_ + n));
            p_ = texte_.data();
        }
    }
    QString texte_;
    QChar *p_;
    qsizetype n_ = 0;
};

// HTML to plain text: tags dropped, "<br>" and paragraph ends as "\n",
// entities decoded, a line break of the source as a space.
QString html_en_texte(QStringView html);
// Plain text onto the end of HTML: "&", "<", ">" as entities, a line end
// ("\n" or CR LF) as "<br>"; with `etoile`, "*" too (H5P reads it as a gap
// mark).
void ajouter_html(QString &html, QStringView texte, bool etoile = false);

// The position of the first `c` from `de` that no backslash escapes, or -1.
qsizetype chercher(QStringView s, qsizetype de, QChar c);

// A gap's body (Moodle's "=a#fb~%50%b", GIFT's "=a ~b") cut at each
// unescaped character of `signes` (one or two): the piece before the first,
// then each piece after the sign that opened it. Escapes are left in.
struct Piece {
    QChar signe; // none for the first piece
    QStringView texte;
};
QVarLengthArray<Piece, 8> couper_alternatives(QStringView corps, QStringView signes);
// A mark "%50%" at the start of an alternative: read into `poids` and taken
// off `alt`. Left alone when it is not closed.
void lire_note(QStringView &alt, double &poids);

// One alternative of a gap: its text (a view into the question, or into a
// string the reader keeps while the gap is read), its mark in percent,
// whether it has feedback.
struct Alternative {
    QStringView texte;
    double poids = 0;
    bool retour = false;
};
using Alternatives = QVarLengthArray<Alternative, 8>;
// What the gaps of one question cannot keep, gathered by kind (captions
// 665 to 671), each kind one line of the report: "2 (x, y), 5".
struct Pertes {
    QVarLengthArray<QChar, 256> lignes[7];
    void noter(int libelle, int trou, QStringView detail = {});
    void rapporter(const QString &question, QList<Remarque> &remarques) const;
};

// The gap's answer: the first alternative with full marks, else the best
// with some. What else the alternatives hold goes to `pertes` for gap
// `trou` (from 1). Nothing when no alternative earns a mark.
std::optional<QString> reponse_du_trou(const Alternatives &alternatives, int trou, Pertes &pertes);

// How a question is named in a report: its title, else its number.
QString nom_question(const QString &titre, int numero);

// The pieces of an exercise's text around its gaps and the raw text inside
// each gap; nothing when the exercise window would refuse it, with the
// caption saying why.
struct Decoupe {
    QStringList morceaux; // lines joined by "\n"
    QStringList reponses;
    QStringList aide;     // its lines; empty without help
};
std::optional<Decoupe> decouper(const ExerciceEdite &exercice, int *refus);
// The caption that says why the exercise window refuses such an exercise.
int refus_de(DefautExercice defaut);

} // namespace velm::echange

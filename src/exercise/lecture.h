// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the exercise window reads aloud: the text cut into sentences, each
// gap read as what the pupil typed in it, or as the word for an empty gap.
#include <QList>
#include <QString>
#include <QStringList>

namespace velm {

struct PhraseLue {
    QString texte;     // as it is read: white space runs made one space
    qsizetype debut;   // in the exercise text: the first character
    qsizetype fin;     // just past the last one
    QList<int> trous;  // the gaps it holds, by number from 0
    bool operator==(const PhraseLue &) const = default;
};

// The sentences of an exercise text. A sentence ends after ".", "!", "?" or
// "…" (with any closing quote or bracket) that a space or the end follows,
// and at every line end; a gap never ends one. Gap k reads as tapees[k]
// without its outer spaces, or as `blanc` when that leaves nothing.
QList<PhraseLue> phrases_a_lire(QStringView texte, const QStringList &tapees, const QString &blanc);

// Where reading starts: the sentence of gap `trou` once the pupil has typed
// into any gap, else the first one.
qsizetype phrase_de_depart(const QList<PhraseLue> &phrases, const QStringList &tapees, int trou);

// The help text's sentences, cut as the exercise text's ("<" is a plain
// character there).
QList<PhraseLue> phrases_de_l_aide(QStringView aide);

} // namespace velm

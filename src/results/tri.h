#pragma once
// The result lines of a pupil as the results window sorts and rewrites them.
#include <QByteArray>
#include <QStringList>

#include <optional>

namespace velm {

// Start column (from 1) of each sort button: date, title, gaps, right,
// helps, wrong, seconds.
inline constexpr int kColonnesTri[7] = {1, 10, 56, 61, 66, 71, 76};

// Heap sort into descending order of the text from the start column (from
// 1) to the end of each line, compared on Windows-1252 codes; a line too
// short has the empty key. Not stable: equal keys end in the order these
// exact steps give.
void tri_tas(QStringList &lignes, int colonne);

// The lines of a result file's bytes, and of the file itself (nothing when
// it cannot be read).
QStringList lire_resultats_depuis(QByteArrayView contenu);
std::optional<QStringList> lire_resultats(const QString &chemin);
// The bytes of a result file holding these lines, each ended by CR LF, and
// the file replaced by them.
QByteArray octets_resultats(const QStringList &lignes);
bool ecrire_resultats(const QString &chemin, const QStringList &lignes);
// Takes lines out of the file as it is now, under its lock. `affichees` are
// the lines as a window shows them, `a_oter` those among them to take out
// (each once per time it is given). The file becomes the lines shown that it
// still holds, in their order, less those taken out, then whatever another
// computer appended since the window read it. The lines written, or nothing
// when it cannot be done.
std::optional<QStringList> effacer_resultats(const QString &chemin, const QStringList &affichees,
                                             const QStringList &a_oter);

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/etat_partage.h"

#include "foundation/c_fic.h"
#include "platform/codepage.h"
#include "platform/lines.h"

#include <QRegularExpression>

namespace velm {

QStringList lignes_reglages(QByteArrayView octets)
{
    // An administrator may edit it with any editor: every line end counts.
    static const QRegularExpression fin(QStringLiteral("\r\n|\r|\n"));
    // The text is decoded as CP1252. "\r\n" is tried first, so a Windows line end splits once
    // instead of leaving a blank line.
    QStringList lignes = fromCp1252(octets).split(fin);
    // A final line end leaves one empty last piece, which is dropped; blank lines inside the file
    // stay.
    if (!lignes.isEmpty() && lignes.back().isEmpty())
        lignes.removeLast();
    return lignes;
}

Reglages::Reglages(const QString &fichier)
{
    const std::optional<QByteArray> contenu = lire_donnees(fichier, kBornePetit);
    if (!contenu)
        return;
    for (const QString &ligne : lignes_reglages(*contenu)) {
        const qsizetype egal = ligne.indexOf(u'=');
        // A line with no "=", or with "=" first (an empty key), is skipped.
        if (egal <= 0)
            continue;
        // Keys are trimmed and case-folded, so "Scale = 1,5" stores "1,5" under "scale". A later
        // line with the same key is ignored.
        const QString cle = QStringView(ligne).left(egal).trimmed().toString().toCaseFolded();
        if (!valeurs_.contains(cle))
            valeurs_.insert(cle, ligne.mid(egal + 1).trimmed());
    }
}

QString Reglages::valeur(QStringView cle) const
{
    // The key is folded the same way, so any case of it finds the value.
    return valeurs_.value(cle.toString().toCaseFolded());
}

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library of ready exercises that comes with the program: a folder per
// school level, read-only, from which a teacher copies exercises into the
// exercise folder.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class QRandomGenerator;

namespace velm {

struct EtatPartage;

// The library folder, without a final separator: "bibliotheque" in the
// application folder (the package links it to /usr/share/velm/bibliotheque).
QString dossier_bibliotheque(const EtatPartage &etat);

// The level folders of the library, in name order; none when it is missing.
QStringList niveaux_bibliotheque(const QString &bibliotheque);

// Copies an exercise file into `dossier` under its own name, or under a new
// exercise name (nom_exercice_libre) when a file there already has it,
// without regard to case. Nothing is ever written over an existing file.
// The name written, or nothing when the source cannot be read or the copy
// cannot be written.
std::optional<QString> copier_exercice(const QString &source, const QString &dossier, QStringView extension,
                                       QRandomGenerator &hasard);

} // namespace velm

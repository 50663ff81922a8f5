// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file helpers that need the desktop: list selections and opening a
// document in its associated program.
#include "foundation/c_fic.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QWidget;

namespace velm {

struct EtatPartage;

// What to say of a file that could not be written: its name and folder
// (caption 970), or that the name is a link (985) or no plain file (986).
QString texte_echec(const EtatPartage &etat, const QString &chemin, Echec pourquoi);

// True when at least one item of the list is selected.
bool selection_presente(const QAbstractItemView &liste);

// Opens the document in the program the desktop associates with it. Silent
// when the document is missing; caption 587 titled "VELM" when the program
// cannot be started.
void ouvrir_document(const EtatPartage &etat, const QString &chemin, QWidget *parent = nullptr);

// Tells that files could not be written, each as texte_echec says, in a
// message box titled `titre`.
void signaler_non_enregistres(const EtatPartage &etat, QWidget *parent, const QStringList &chemins,
                              const QString &titre, Echec pourquoi = Echec::Ecriture);

// Writes a report under its name in the private temporary folder and opens
// it; caption 920 titled `titre` when it cannot be written.
bool ouvrir_rapport(const EtatPartage &etat, const QString &nom, const QByteArray &octets, QWidget *parent,
                    const QString &titre);

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every message box of the program goes through here, so that every window
// asks the same way and tests answer the same way.
#include <QMessageBox>

namespace velm {

// Qt's own texts (the standard buttons, a text box's context menu) in the
// language of the catalogue, from the translations the system ships; a later
// call replaces the earlier language.
void traduire_qt(const QString &langue);

enum class Icone { Aucune, Question, Information, Avertissement, Erreur };

QMessageBox::StandardButton message(QWidget *parent, const QString &texte, const QString &titre,
                                    Icone icone = Icone::Information,
                                    QMessageBox::StandardButtons boutons = QMessageBox::Ok);

} // namespace velm

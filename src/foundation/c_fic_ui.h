#pragma once
// The file helpers that need the desktop: list selections and opening a
// document in its associated program.
#include <QString>

class QAbstractItemView;
class QWidget;

namespace velm {

struct EtatPartage;

// True when at least one item of the list is selected.
bool selection_presente(const QAbstractItemView &liste);

// Opens the document in the program the desktop associates with it. Silent
// when the document is missing; caption 587 titled "VELM" when the program
// cannot be started.
void ouvrir_document(const EtatPartage &etat, const QString &chemin, QWidget *parent = nullptr);

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Worksheets from the windows and from the command line: the options
// dialog, the save dialog, the write through the save helper, and the
// desktop's viewer.
#include "exercise/feuille.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace velm {

struct EtatPartage;

// The options of a worksheet, none ticked at first.
class choix_feuille final : public QDialog {
    Q_OBJECT
public:
    explicit choix_feuille(const EtatPartage &etat, QWidget *parent = nullptr);
    OptionsFeuille options() const;

    QCheckBox *Coche_banque;
    QCheckBox *Coche_corrige;
    QCheckBox *Coche_gros;
    QCheckBox *Coche_aide;
    QRadioButton *Option_meme_largeur;
    QRadioButton *Option_largeur_reponse;
};

// Asks the options and where to save, writes the PDF of the exercises and
// opens it. The exercises are ones the exercise window would accept.
void imprimer_feuilles(EtatPartage &etat, const QList<Exercice> &exercices, QWidget *parent);

// `velm --fiche ...`, the words after "--fiche": errors on standard error,
// nothing on standard output, the PDF written whole or not at all. The
// exit status.
int commande_feuille(const QString &dossier_programme, const QStringList &arguments);

} // namespace velm

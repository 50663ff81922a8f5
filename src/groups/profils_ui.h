// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reading profiles window, opened from the group settings: the group's
// pupils, the profile of the chosen one with a preview, and whether the
// group is read aloud at all. OK writes GROUPEnn.LEC; Escape leaves it.
#include "exercise/profils.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QListWidget;
class QScrollArea;

namespace velm {

struct EtatPartage;

class profils_lecture final : public QDialog {
    Q_OBJECT
public:
    explicit profils_lecture(EtatPartage &etat, QWidget *parent = nullptr);

    QListWidget *Liste_eleves;
    QComboBox *Choix_police, *Choix_taille, *Choix_lettres, *Choix_interligne, *Choix_couleurs, *Choix_fond,
        *Choix_debit;
    QCheckBox *Coche_voix, *Coche_voix_groupe;
    QScrollArea *Apercu;

    // What the window holds now.
    const ProfilsGroupe &profils() const { return changements_.valeurs; }

    // False, keeping the window, when the file could not be written.
    bool enregistrer();

private:
    void choisir_eleve();
    void changer_profil();
    void montrer_apercu();
    int eleve_choisi() const;

    EtatPartage &etat_;
    ChangementsProfils changements_;
};

} // namespace velm

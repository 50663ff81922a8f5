#include "foundation/global_ui.h"

#include "foundation/boite_saisie.h"
#include "foundation/etat_partage.h"
#include "foundation/messages.h"
#include "platform/sound.h"

namespace velm {

bool confirmer(EtatPartage &etat, QWidget *parent, const QString &question)
{
    if (etat.niveau_mot_passe == 0) {
        return message(parent, question, etat.libelle(800), Icone::Question,
                       QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    }
    const QString reponse =
        boite_saisie::demander(etat, parent, question + etat.saut_ligne + etat.libelle(120), 20, true).toUpper();
    const bool maitre = !etat.mot_passe_maitre.isEmpty() && reponse == etat.mot_passe_maitre.toUpper();
    return maitre || reponse == etat.mot_passe_groupe.toUpper();
}

void jouer_son(const EtatPartage &etat, const QString &chemin)
{
    if (etat.option_son != 1)
        return;
    jouer_wave(chemin);
}

} // namespace velm

#include "foundation/global_ui.h"

#include "foundation/boite_saisie.h"
#include "foundation/etat_partage.h"
#include "foundation/messages.h"
#include "platform/palette.h"
#include "platform/sound.h"
#include "platform/twips.h"

#include <QApplication>
#include <QLabel>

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
    playWave(chemin);
}

Sablier::Sablier()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Sablier::~Sablier()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
}

void titre_ombre(QWidget *support, const QString &texte, int x, int y, QLabel *etiquettes[2])
{
    // Shadow first, so the white title is drawn over it.
    for (int i : {0, 1}) {
        auto *t = new QLabel(texte, support);
        t->setObjectName(QStringLiteral("Etiqu_titre(%1)").arg(i));
        t->setFont(windowsFont(QStringLiteral("Arial"), 24, true, true));
        setTextColor(t, i == 1 ? QColor(Qt::white) : QColor(Qt::black));
        const int decalage = i == 1 ? 0 : 60;
        t->move(twipsPoint(x + decalage, y + decalage));
        t->adjustSize();
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        etiquettes[i] = t;
    }
}

} // namespace velm

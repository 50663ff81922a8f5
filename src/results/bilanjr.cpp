// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/bilanjr.h"

#include "exercise/resultats.h"
#include "foundation/attente_ui.h"
#include "foundation/c_fic.h"
#include "foundation/c_fic_ui.h"
#include "foundation/etat_partage.h"
#include "foundation/global_ui.h"
#include "foundation/messages.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace velm {

bilanjr::bilanjr(EtatPartage &etat, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), etat_(etat)
{
    setObjectName(QStringLiteral("bilanjr"));
    setWindowTitle(etat.libelle(40));
    // Fixed in twips, so the dialog's size follows the display scale in force when it is built.
    setFixedSize(twips(5670), twips(2880));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    setBackgroundColor(this, Qt::white);

    Etiqu_explic = new QLabel(etat.libelle(45), this);
    Etiqu_explic->setObjectName(QStringLiteral("Etiqu_explic"));
    Etiqu_explic->setGeometry(twipsRect(540, 120, 4455, 675));
    Etiqu_explic->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Etiqu_explic->setWordWrap(true);
    Etiqu_explic->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setTextColor(Etiqu_explic, Qt::black);

    // Options 0 to 3 take texts 41 to 44 and are stacked 240 twips apart, starting at 900.
    for (int i = 0; i < 4; ++i) {
        auto *o = new QRadioButton(etat.libelle(41 + i), this);
        o->setObjectName(QStringLiteral("Option_BilanJour(%1)").arg(i));
        // As tall as their spacing allows: 195 twips would cut the style's round mark.
        o->setGeometry(twips(180), twips(900 + 240 * i), twips(5115), twips(240));
        Option_BilanJour[i] = o;
    }
    // Option 2 is preselected; valider() treats it as doing nothing.
    Option_BilanJour[2]->setChecked(true);

    btn_ok = new QPushButton(etat.libelle(10), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setGeometry(twipsRect(2340, 1980, 795, 375));
    btn_ok->setDefault(true);
    connect(btn_ok, &QPushButton::clicked, this, &bilanjr::valider);

    centrer_sur_ecran(this);
}

int bilanjr::option() const
{
    for (int i = 0; i < 4; ++i) {
        if (Option_BilanJour[i]->isChecked())
            return i;
    }
    // Falls back to 2 when no button is checked, which leads to no action.
    return 2;
}

void bilanjr::valider()
{
    // Maps each choice to its confirmation text. The entry for choice 2 is never read, because
    // that choice skips confirming.
    static constexpr int kConfirmations[4] = {46, 47, 0, 48};
    const int choix = option();
    // Refusing the confirmation, or choosing option 2, just closes the dialog.
    if (choix != 2 && confirmer(etat_, this, etat_.libelle(kConfirmations[choix]))) {
        switch (choix) {
        case 0: // the journal goes only once its copy has been made
            if (montrer_journal())
                supprimer_journal();
            break;
        case 1:
            // Shows the journal and leaves it in place.
            montrer_journal();
            break;
        case 3:
            supprimer_journal();
            break;
        }
    }
    accept();
}

bool bilanjr::montrer_journal()
{
    // The copy is made inside attendre_partage; when it yields nothing, the user is warned and
    // false tells case 0 not to erase.
    const std::optional<QString> copie = attendre_partage(etat_, this, [&etat = std::as_const(etat_)] { return copier_journal(etat); });
    if (!copie) {
        message(this, etat_.libelle(907), etat_.libelle(800), Icone::Avertissement);
        return false;
    }
    // Opens the copy, not the journal itself.
    ouvrir_document(etat_, *copie, this);
    return true;
}

void bilanjr::supprimer_journal()
{
    // The result of the deletion is not checked, and nothing is reported to the user.
    attendre_partage(etat_, this, [&etat = std::as_const(etat_)] { return supprimer_fichier(chemin_journal(etat)); });
}

} // namespace velm

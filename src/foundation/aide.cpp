// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/aide.h"

#include "foundation/etat_partage.h"
#include "foundation/global_ui.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace velm {

aide::aide(const EtatPartage &etat, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("aide"));
    // The title joins two texts looked up by number in the shared state; 325 also names the text
    // box below.
    setWindowTitle(etat.libelle(800) + QStringLiteral(" : ") + etat.libelle(325));
    // Fixed size, because the text box and OK are placed at set positions inside it.
    setFixedSize(twips(7470), twips(3210));
    setBackgroundColor(this, bgrColor(0x00C0C000));

    saisie_texte = new QPlainTextEdit(this);
    saisie_texte->setObjectName(QStringLiteral("saisie_texte"));
    saisie_texte->setGeometry(twipsRect(120, 60, 7215, 2655));
    saisie_texte->setFont(windowsFont(QStringLiteral("Arial"), 8.25, true));
    // The scroll bar always shows, so the text's width does not change with the length of the
    // help.
    saisie_texte->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    saisie_texte->setReadOnly(true);
    setBackgroundColor(saisie_texte, Qt::white);
    saisie_texte->setAccessibleName(etat.libelle(325));

    btn_ok = new QPushButton(etat.libelle(10), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setGeometry(twipsRect(3240, 2760, 915, 315));
    // Default, so Return closes the window even while the read-only text has the focus.
    btn_ok->setDefault(true);
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::hide);

    // Centred after the size is fixed, so the centring uses the final size.
    centrer_sur_ecran(this);
}

} // namespace velm

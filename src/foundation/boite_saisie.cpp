// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/boite_saisie.h"

#include "foundation/etat_partage.h"
#include "foundation/global_ui.h"
#include "foundation/validateur.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace velm {

// CustomizeWindowHint with only WindowTitleHint keeps a title bar without a close button, so the
// box closes only through OK, Cancel or Escape.
boite_saisie::boite_saisie(EtatPartage &etat, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("boîte_saisie"));
    setWindowTitle(QString());
    // No title shows, but screen readers name the window.
    setAccessibleName(etat.libelle(800));
    setFixedSize(twips(4110), twips(2490));
    setBackgroundColor(this, bgrColor(0x00C0C000));

    Etiqu_comment = new QLabel(this);
    Etiqu_comment->setObjectName(QStringLiteral("Etiqu_comment"));
    Etiqu_comment->setGeometry(twipsRect(120, 120, 3855, 795));
    Etiqu_comment->setWordWrap(true);
    Etiqu_comment->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    saisie_texte = new QLineEdit(this);
    saisie_texte->setObjectName(QStringLiteral("saisie_texte"));
    saisie_texte->setGeometry(twipsRect(540, 960, 2895, 435));
    saisie_texte->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 12, true));
    saisie_texte->setValidator(new ValidateurCp1252(saisie_texte));
    // Sets the mask character, by its code point, that Password echo mode shows when demander asks
    // for masking.
    saisie_texte->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    Etiqu_comment->setBuddy(saisie_texte);

    btn_annuler = new QPushButton(etat.libelle(11), this);
    btn_annuler->setObjectName(QStringLiteral("btn_annuler"));
    btn_annuler->setGeometry(twipsRect(540, 1560, 1335, 375));
    btn_ok = new QPushButton(etat.libelle(10), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setGeometry(twipsRect(2100, 1560, 1335, 375));
    btn_ok->setDefault(true);

    Dessin1 = new QLabel(this);
    Dessin1->setObjectName(QStringLiteral("Dessin1"));
    Dessin1->setGeometry(twipsRect(3540, 960, 480, 480));
    Dessin1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(twips(480)));

    // The answer is trimmed, so OK on a blank or all-space entry gives an empty answer and ends
    // the box as Rejected, the same as Cancel.
    connect(btn_ok, &QPushButton::clicked, this, [this] { fermer(saisie_texte->text().trimmed()); });
    connect(btn_annuler, &QPushButton::clicked, this, [this] { fermer(QString()); });

    centrer_sur_ecran(this, 0.5 * 0.85); // a little above the middle
}

void boite_saisie::reject()
{
    // Escape, like any other reject, goes through fermer, so reponse_ is left empty.
    fermer(QString()); // Escape means Cancel
}

void boite_saisie::fermer(const QString &reponse)
{
    reponse_ = reponse;
    // Hidden and its pending events handled before done() hands control back, so the box is off
    // the screen before the caller goes on.
    hide();
    QCoreApplication::processEvents();
    // An empty answer, for example "   " after trimming, gives Rejected; any other text gives
    // Accepted.
    done(reponse.isEmpty() ? Rejected : Accepted);
}

QString boite_saisie::demander(EtatPartage &etat, QWidget *parent, const QString &invite, int longueur_max,
                               bool masque)
{
    // The box lives only for this call; reponse_ is read after exec() returns and is all that
    // outlives it.
    boite_saisie boite(etat, parent);
    boite.Etiqu_comment->setText(invite);
    boite.saisie_texte->setMaxLength(longueur_max);
    boite.saisie_texte->setEchoMode(masque ? QLineEdit::Password : QLineEdit::Normal);
    boite.saisie_texte->setAccessibleName(invite);
    boite.exec();
    return boite.reponse_;
}

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#include "signin/splash.h"

#include "foundation/accessible.h"
#include "foundation/connect.h"
#include "foundation/etat_partage.h"
#include "foundation/global_ui.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace velm {

// Builds a fixed-size dialog whose geometry is given in twips and converted by twips() and
// twipsRect(), then centres it once that size is set.
splash::splash(const EtatPartage &etat, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      etat_(etat)
{
    setObjectName(QStringLiteral("splash"));
    setWindowTitle(QStringLiteral("VELM - les exerciseurs"));
    setFixedSize(twips(3300), twips(3120));
    // The finger cursor's hot spot is at pixel 12,1 of its image, near the fingertip, so clicks
    // land where it points.
    const QCursor doigt(QPixmap(QStringLiteral(":/curseur_doigt.png")), 12, 1);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twipsRect(120, 60, 3000, 1605));
    Image1->setPixmap(QPixmap(QStringLiteral(":/splash.png")));
    Image1->setScaledContents(true);
    Image1->setCursor(doigt);
    Image1->setAccessibleName(QStringLiteral("VELM"));

    // The label shows caption 925 and the site address on a second line; its callback also opens
    // the author's site.
    etiq = new EtiquetteLien(etat.libelle(925) + u'\n' + QLatin1StringView(kSiteAuteur), this,
                             [this] { ouvrir_site_auteur(); });
    etiq->setObjectName(QStringLiteral("etiq"));
    etiq->setGeometry(twipsRect(120, 1740, 3075, 795));
    etiq->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    etiq->setWordWrap(true);
    etiq->setFont(windowsFont(QStringLiteral("Arial"), 9.75));
    setTextColor(etiq, qbColor(9));
    etiq->setCursor(doigt);
    // Lets eventFilter see this label's mouse releases before the label does.
    etiq->installEventFilter(this);

    Btn_Ok = new QPushButton(etat.libelle(16), this);
    Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
    Btn_Ok->setGeometry(twipsRect(960, 2640, 1275, 315));
    Btn_Ok->setDefault(true);
    Btn_Ok->setFocus(); // before the link in the keyboard order: Return closes
    connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);

    centrer_sur_ecran(this);
}

void splash::montrer()
{
    setWindowModality(Qt::ApplicationModal);
    // The lambda holds attente by reference, which stays valid because exec() below blocks until
    // the first paint calls quit().
    QEventLoop attente;
    apres_premiere_peinture(this, [&attente] { attente.quit(); });
    show();
    // Keys and clicks wait for exec(): nothing closes it before then.
    attente.exec(QEventLoop::ExcludeUserInputEvents);
}

void splash::ouvrir_site_auteur()
{
    // Passes ouvrir_site both the web address and index.htm from the resource folder.
    ouvrir_site(QLatin1StringView(kSiteAuteur), etat_.chemin_ressources + QStringLiteral("index.htm"));
}

bool splash::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on etiq opens the site; returning true consumes it, and every
    // other event goes on to QDialog's own filter.
    if (watched == etiq && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ouvrir_site_auteur();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/global_ui.h"

#include "foundation/accessible.h"
#include "foundation/boite_saisie.h"
#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "foundation/messages.h"
#include "platform/lines.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/twips.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include <utility>

namespace velm {

bool confirmer(EtatPartage &etat, QWidget *parent, const QString &question)
{
    if (etat.niveau_mot_passe == 0) {
        return message(parent, question, etat.libelle(800), Icone::Question,
                       QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    }
    const QString reponse =
        boite_saisie::demander(etat, parent, question + kCrLf + etat.libelle(120), 20, true);
    return memes_mots_de_passe(reponse, etat.mot_passe_groupe) || etat.mot_passe_maitre.accepte(reponse);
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

QWidget *panneau_plein_ecran(QWidget *fenetre, const QString &nom, int largeur, int hauteur, double part)
{
    fenetre->setGeometry(screenArea());
    auto *panneau = new QWidget(fenetre);
    panneau->setObjectName(nom);
    panneau->resize(twips(largeur), twips(hauteur));
    panneau->move((fenetre->width() - panneau->width()) / 2, int((fenetre->height() - panneau->height()) * part));
    return panneau;
}

QWidget *support_titre(QWidget *fenetre, const QWidget *panneau, const QString &texte, int x, int y,
                       QLabel *etiquettes[2])
{
    auto *support = new QWidget(fenetre);
    support->setObjectName(QStringLiteral("support_titre"));
    support->setGeometry(panneau->x() + twips(300), panneau->y() - twips(800), twips(7215), twips(735));
    // Shadow first, so the white title is drawn over it.
    for (int i : {0, 1}) {
        auto *t = new QLabel(texte, support);
        t->setObjectName(QStringLiteral("Etiqu_titre(%1)").arg(i));
        t->setFont(windowsFont(QStringLiteral("Arial"), 24, true, true));
        setTextColor(t, i == 1 ? QColor(Qt::white) : QColor(Qt::black));
        const int decalage = i == 1 ? 0 : 60;
        t->move(twipsPoint(x + decalage, y + decalage));
        ajuster_au_texte(t);
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (i == 0)
            masquer_accessibilite(t); // the title is read once
        etiquettes[i] = t;
    }
    return support;
}

void ajuster_au_texte(QLabel *etiquette)
{
    etiquette->adjustSize();
    const QFontMetrics fm(etiquette->font());
    const QRect encre = fm.tightBoundingRect(etiquette->text()).translated(0, fm.ascent());
    etiquette->resize(qMax(etiquette->width(), encre.right() + 1), qMax(etiquette->height(), encre.bottom() + 1));
}

void centrer_encre(QLabel *etiquette)
{
    const QFontMetrics fm(etiquette->font());
    const QRect encre = fm.tightBoundingRect(etiquette->text()); // from the baseline
    // A line taller than the label is drawn clipped to the contents, and a
    // centred one would lose the top of a large glyph (a palette key). So
    // the line hangs from the top of the contents, and a top margin brings
    // the ink's middle to the label's; the margins cannot be negative, so a
    // glyph that would need to go higher stays at the top, whole.
    const int haut = etiquette->height() / 2 - (fm.ascent() + encre.center().y());
    etiquette->setAlignment((etiquette->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    etiquette->setContentsMargins(0, qMax(haut, 0), 0, 0);
}

namespace {

class PremierePeinture final : public QObject {
public:
    PremierePeinture(QWidget *fenetre, std::function<void()> suite) : QObject(fenetre), suite_(std::move(suite))
    {
        fenetre->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // After the paint, not in it: the frame goes out first.
        if (event->type() == QEvent::Paint && suite_)
            QMetaObject::invokeMethod(this, std::exchange(suite_, {}), Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> suite_;
};

} // namespace

void apres_premiere_peinture(QWidget *fenetre, std::function<void()> suite)
{
    new PremierePeinture(fenetre, std::move(suite));
}

void centrer_sur_ecran(QWidget *fenetre, double part)
{
    const QRect e = screenArea();
    fenetre->move(e.x() + (e.width() - fenetre->width()) / 2, e.y() + int((e.height() - fenetre->height()) * part));
}

} // namespace velm

#include "signin/choix_elv.h"

#include "foundation/conseils.h"
#include "foundation/etat_partage.h"
#include "foundation/formes.h"
#include "foundation/label_bouton.h"
#include "foundation/messages.h"
#include "foundation/validateur.h"
#include "platform/fsnames.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/twips.h"
#include "signin/splash.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTime>

namespace velm {
namespace {

const QString kContact = QStringLiteral("VELM - les exerciseurs\n"
                                        "Exercices à trous pour la classe\n"
                                        "https://www.velm-exerciseurs.fr/\n"
                                        "contact@velm-exerciseurs.fr");

LabelBouton *boutonEtiquette(QWidget *parent, const char *nom, const QString &texte, const QFont &f, QRect place,
                             Qt::Alignment alignement)
{
    auto *b = new LabelBouton(texte, parent);
    b->setObjectName(QString::fromUtf8(nom));
    b->setFont(f);
    b->setGeometry(place);
    b->setAlignment(alignement);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

Choix_elv::Choix_elv(EtatPartage &etat) : QWidget(nullptr, Qt::FramelessWindowHint), etat_(etat)
{
    setObjectName(QStringLiteral("Choix_elv"));
    setWindowTitle(etat.libelle(800));
    couleur_fond(this, couleur_qb(8));
    const QRect e = ecran();
    setGeometry(e);

    // Name panel, centred across, with 60 % of the free height above it.
    support_noms = new QWidget(this);
    support_noms->setObjectName(QStringLiteral("support_noms"));
    support_noms->resize(twips(9435), twips(5835));
    support_noms->move((e.width() - support_noms->width()) / 2, int((e.height() - support_noms->height()) * 0.6));
    couleur_fond(support_noms, couleur_qb(7));
    new Forme(support_noms, 0, 0, 9435, 5835); // its single border
    support_noms->hide();

    support_titre = new QWidget(this);
    support_titre->setObjectName(QStringLiteral("support_titre"));
    support_titre->setGeometry(support_noms->x() + twips(300), support_noms->y() - twips(800), twips(7215), twips(735));
    couleur_fond(support_titre, couleur_qb(8));
    support_titre->hide();

    dessin_logo = new QLabel(support_titre);
    dessin_logo->setObjectName(QStringLiteral("dessin_logo"));
    dessin_logo->move(twipsPoint(60, 60));
    dessin_logo->setCursor(Qt::PointingHandCursor);
    dessin_logo->setAccessibleName(QStringLiteral("logo"));

    // Shadow first, then the white title over it, 60 twips up and left.
    static constexpr struct { int x, y; bool blanc; } kTitres[2] = {{420, 120, false}, {360, 60, true}};
    for (int i : {0, 1}) {
        QLabel *t = new QLabel(etat.libelle(800), support_titre);
        t->setObjectName(QStringLiteral("Etiqu_titre(%1)").arg(i));
        t->setFont(police(QStringLiteral("Arial"), 24, true, true));
        couleur_texte(t, kTitres[i].blanc ? QColor(Qt::white) : palette().color(QPalette::WindowText));
        t->move(twipsPoint(kTitres[i].x, kTitres[i].y));
        t->adjustSize();
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        Etiqu_titre[i] = t;
    }
    dessin_logo->raise();

    Liste_classes = new QComboBox(support_noms);
    Liste_classes->setObjectName(QStringLiteral("Liste_classes"));
    Liste_classes->setGeometry(twipsRect(660, 210, 3435, 360));
    Liste_classes->setFont(police(QStringLiteral("MS Sans Serif"), 9.75, true));
    Liste_classes->setEditable(false);

    const QFont fleches = police(QStringLiteral("Wingdings"), 18);
    btn_classePrecedente = boutonEtiquette(support_noms, "btn_classePrécédente", wingdings(0xEF), fleches,
                                           twipsRect(240, 210, 375, 375), Qt::AlignLeft | Qt::AlignVCenter);
    btn_ClasseSuivante = boutonEtiquette(support_noms, "btn_ClasseSuivante", wingdings(0xF0), fleches,
                                         twipsRect(4140, 210, 375, 375), Qt::AlignRight | Qt::AlignVCenter);
    Etiqu_classe = boutonEtiquette(support_noms, "Etiqu_classe", wingdings('4'),
                                   police(QStringLiteral("Wingdings"), 13.5), twipsRect(4620, 210, 435, 375),
                                   Qt::AlignCenter);
    Etiqu_classe->setFrameShape(QFrame::Box);
    btn_quitter = boutonEtiquette(support_noms, "btn_quitter", QStringLiteral("x"),
                                  police(QStringLiteral("Arial"), 12), twipsRect(8760, 270, 435, 315),
                                  Qt::AlignCenter);
    btn_classePrecedente->setAccessibleName(etat.libelle(147));
    btn_ClasseSuivante->setAccessibleName(etat.libelle(146));
    Etiqu_classe->setAccessibleName(etat.libelle(150));
    btn_quitter->setAccessibleName(etat.libelle(148));

    Forme2 = new Forme(support_noms, 180, 210, 435, 375);
    Forme3 = new Forme(support_noms, 4140, 210, 435, 375);
    Forme4 = new Forme(support_noms, 8760, 240, 435, 375);
    Ligne1 = new Ligne(support_noms, 600, 210, 180, 570);
    Ligne2 = new Ligne(support_noms, 180, 210, 600, 570);
    Ligne3 = new Ligne(support_noms, 4140, 210, 4560, 570);
    Ligne4 = new Ligne(support_noms, 4140, 570, 4560, 210);
    Ligne3->hide();
    Ligne4->hide();

    saisie_nom = new QLineEdit(support_noms);
    saisie_nom->setObjectName(QStringLiteral("saisie_nom"));
    saisie_nom->resize(twips(2175), twips(360));
    saisie_nom->setValidator(new ValidateurCp1252(saisie_nom));
    saisie_nom->hide();

    Etiqu_conseil = new QLabel(support_noms);
    Etiqu_conseil->setObjectName(QStringLiteral("Etiqu_conseil"));
    Etiqu_conseil->setGeometry(twipsRect(180, 5460, 9015, 225));
    Etiqu_conseil->setAlignment(Qt::AlignCenter);
    Etiqu_conseil->setFont(police(QStringLiteral("MS Sans Serif"), 8.25));
    couleur_texte(Etiqu_conseil, couleur_qb(4));

    new Conseils(Etiqu_conseil, etat,
                 {{this, 0},
                  {support_noms, 0},
                  {btn_classePrecedente, 147},
                  {btn_ClasseSuivante, 146},
                  {Etiqu_classe, 150},
                  {dessin_logo, 149},
                  {btn_quitter, 148}});

    connect(btn_quitter, &LabelBouton::clicked, this, &Choix_elv::quitter);

    // The logo, then the title panel; a missing logo leaves the title alone.
    QPixmap logo;
    if (logo.load(resolveCase(etat.chemin_ressources + QStringLiteral("LOGODRN.BMP")))) {
        dessin_logo->setPixmap(logo);
        dessin_logo->adjustSize();
    }
    dessin_logo->installEventFilter(this);
    support_titre->show();
    support_noms->show();

    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);
}

Choix_elv::~Choix_elv()
{
    qApp->removeEventFilter(this);
}

void Choix_elv::demarrer()
{
    showMaximized();
    QCoreApplication::processEvents();
    etat_.hasard.seed(quint32(QTime::currentTime().msecsSinceStartOfDay() / 1000));
    splash accueil(etat_, this);
    accueil.exec();
}

void Choix_elv::quitter()
{
    close();
}

void Choix_elv::a_propos()
{
    message(this, QStringLiteral("V 3.2 - 32 bits\n\n") + kContact, etat_.libelle(800), Icone::Information);
}

bool Choix_elv::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dessin_logo && event->type() == QEvent::MouseButtonRelease) {
        a_propos();
        return true;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != this)
        return false;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Escape:
        quitter();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true; // swallowed: no beep, nothing reaches the control
    default:
        return false;
    }
}

} // namespace velm

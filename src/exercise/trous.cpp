// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/trous.h"

#include "exercise/disposition.h"
#include "exercise/exercice.h"
#include "exercise/partie.h"
#include "exercise/resultats.h"
#include "exercise/texte_profil.h"
#include "foundation/accessible.h"
#include "foundation/aide.h"
#include "foundation/attente_ui.h"
#include "foundation/conseils.h"
#include "foundation/etat_partage.h"
#include "foundation/formes.h"
#include "foundation/global_ui.h"
#include "foundation/label_bouton.h"
#include "foundation/messages.h"
#include "exercise/profils.h"
#include "platform/cesure.h"
#include "platform/palette.h"
#include "platform/speech.h"
#include "platform/twips.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

namespace velm {
namespace {

constexpr int kLargeurPanneau = 9315;
constexpr int kHauteurPanneau = 6075;
constexpr int kHauteurTrou = 240;
// With a reading profile the text scrolls between the score bar and the
// buttons.
constexpr int kHautDefilement = 780;
constexpr int kBasDefilement = 5400;

// The layer of words and boxes: each box that shows has an outline just
// outside it, so that an empty white box stands out from the grey panel.
class ZoneTexte final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        peindre_contours_des_trous(p, this, event->rect());
    }
};

// The score bar: left edges of headings and values, widths of values.
constexpr struct {
    int titre, valeur, largeur;
} kBilan[8] = {{120, 120, 795},   {1080, 1020, 1095}, {2280, 2220, 3615}, {5940, 5940, 435},
               {6540, 6540, 435}, {7140, 7140, 435},  {7740, 7740, 435},  {8400, 8400, 495}};
constexpr int kSeparations[] = {960, 2160, 5880, 6480, 7080, 7680, 8280};

// The point size the palette's keys are made for; a profile's larger print
// makes them larger, up to what fits between the text and the panel's foot.
constexpr int kTaillePalette = 14;
constexpr int kCotePaletteMax = 435;
constexpr int kBasPalette = 5895;

// The palette: character, left edge, top, and which language shows it.
constexpr struct {
    char16_t car;
    int x, y;
    Langue langue;
} kPalette[8] = {{u'ß', 120, 5460, Langue::Allemand},  {u'á', 600, 5520, Langue::Espagnol},
                 {u'í', 960, 5520, Langue::Espagnol},  {u'ñ', 1320, 5520, Langue::Espagnol},
                 {u'ó', 1680, 5520, Langue::Espagnol}, {u'ú', 2040, 5520, Langue::Espagnol},
                 {u'æ', 2520, 5520, Langue::Francais}, {u'œ', 2880, 5520, Langue::Francais}};

void dans_l_ordre_du_clavier(QLineEdit *t, bool oui)
{
    t->setFocusPolicy(oui ? Qt::StrongFocus : Qt::ClickFocus);
}

QPushButton *bouton(QWidget *parent, const char *nom, const QString &texte, int x)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromUtf8(nom));
    b->setGeometry(twipsRect(x, 5460, 1515, 315));
    b->setAutoDefault(false);
    return b;
}

} // namespace

void trous::executer(EtatPartage &etat, const QString &chemin, QWidget *parent)
{
    // Read off the window's thread: a share that does not answer leaves the
    // window painting and saying so.
    const std::optional<Exercice> exercice =
        attendre_partage(etat, parent, [chemin, libelles = etat.libelles] { return lire_exercice(chemin, libelles); });
    int refus = refus_exercice(exercice);
    if (!refus && exercice->trous.isEmpty())
        refus = 988; // nothing to type: the result would read as damaged
    if (refus) {
        message(parent, etat.libelle(refus), etat.libelle(800), Icone::Avertissement);
        return;
    }
    const ProfilsGroupe profils = attendre_partage(
        etat, parent, [&etat = std::as_const(etat)] { return lire_profils(fichier_profils(etat, etat.num_groupe)); });
    const int eleve = etat.num_eleve;
    trous fenetre(etat, *exercice, parent,
                  eleve >= 0 && eleve < kElevesProfils ? profils.eleves[size_t(eleve)] : std::nullopt);
    const std::optional<DebitLecture> debit = lecture_permise(profils, eleve);
    fenetre.regler_lecture(debit.has_value(), debit == DebitLecture::Lent);
    fenetre.setWindowState(Qt::WindowMaximized);
    fenetre.exec();
}

trous::trous(EtatPartage &etat, const Exercice &exercice, QWidget *parent, const std::optional<ProfilLecture> &profil)
    : QDialog(parent, Qt::FramelessWindowHint), etat_(etat),
      partie_(std::make_unique<Partie>(exercice.trous, QDate::currentDate().toString(QStringLiteral("yy-MM-dd")),
                                       etat.nom_eleve, exercice.titre)),
      texte_exercice_(exercice.texte), aide_(exercice.aide), voix_(&speaker())
{
    Sablier sablier;
    setObjectName(QStringLiteral("trous"));
    setWindowTitle(etat.libelle(800));
    setBackgroundColor(this, windowGround());
    support_exo = panneau_plein_ecran(this, QStringLiteral("support_exo"), kLargeurPanneau, kHauteurPanneau, 0.6);
    setBackgroundColor(support_exo, bgrColor(0x00C0C0C0));

    // Words and boxes live on one layer under the bar and the buttons, so
    // every copy takes the exercise's font and colours from it.
    const QFont police = windowsFont(exercice.police, exercice.taille, exercice.gras);
    if (profil && !profil->par_defaut()) {
        defilement_ = new QScrollArea(support_exo);
        defilement_->setObjectName(QStringLiteral("défilement"));
        defilement_->setGeometry(twipsRect(0, kHautDefilement, kLargeurPanneau, kBasDefilement - kHautDefilement));
        defilement_->setFrameShape(QFrame::NoFrame);
        defilement_->setFocusPolicy(Qt::NoFocus);
        defilement_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setBackgroundColor(defilement_->viewport(), QColor::fromRgb(QRgb(couleur_fond(profil->fond))));
        texte_profil_ = new TexteProfil(*profil, police, coupeur_francais(), defilement_);
        zone_texte_ = texte_profil_;
    } else {
        zone_texte_ = new ZoneTexte(support_exo);
        zone_texte_->setObjectName(QStringLiteral("zone_texte"));
        zone_texte_->setGeometry(support_exo->rect());
        zone_texte_->setFont(police);
    }
    {
        QPalette p = zone_texte_->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        p.setColor(QPalette::Text, bgrColor(0x00800000));
        p.setColor(QPalette::Base, Qt::white);
        zone_texte_->setPalette(p);
    }

    son_juste_ = etat.chemin_ressources + etat.libelle_fichier(405);
    son_faux_ = etat.chemin_ressources + etat.libelle_fichier(408);

    support_titre = velm::support_titre(this, support_exo, etat.libelle(800), 60, 60, Etiqu_titre);
    // Below the panel, which the text may fill: only a wait on the share
    // writes here.
    Etiqu_conseil = Conseils::ligne(this, {0, 0, kLargeurPanneau, 300}, windowsFont(QStringLiteral("Arial"), 10, true),
                                    Qt::white);
    Etiqu_conseil->move(support_exo->x(), support_exo->geometry().bottom() + 1 + twips(120));

    Image2 = new QWidget(support_exo);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(twipsRect(60, 120, 9135, 615));
    // Darker than the window's grey: the cyan values read at 4.5:1.
    setBackgroundColor(Image2, bgrColor(0x00606060));
    const QFont titres = windowsFont(QStringLiteral("MS Sans Serif"), 8.25);
    const QFont valeurs = windowsFont(QStringLiteral("Arial"), 8.25);
    const int hauteurValeur = QFontMetrics(valeurs).height();
    for (int i = 0; i < 8; ++i) {
        Etiqu_b[i] = new QLabel(etat.libelle(850 + i), Image2);
        Etiqu_b[i]->setObjectName(QStringLiteral("Etiqu_b(%1)").arg(i));
        Etiqu_b[i]->setFont(titres);
        setTextColor(Etiqu_b[i], Qt::white);
        Etiqu_b[i]->move(twipsPoint(kBilan[i].titre, 60));
        ajuster_au_texte(Etiqu_b[i]);

        Etiqu_bil[i] = new QLabel(Image2);
        Etiqu_bil[i]->setObjectName(QStringLiteral("Etiqu_bil(%1)").arg(i));
        Etiqu_bil[i]->setFont(valeurs);
        setTextColor(Etiqu_bil[i], bgrColor(0x00FFFF00));
        Etiqu_bil[i]->setGeometry(twips(kBilan[i].valeur), twips(360), twips(kBilan[i].largeur), hauteurValeur);
        Etiqu_bil[i]->setAlignment(i >= 3 ? Qt::AlignRight | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    }
    new Ligne(Image2, QStringLiteral("separation"), 120, 300, 9000, 300, Qt::white);
    for (int x : kSeparations)
        new Ligne(Image2, QStringLiteral("separation"), x, 60, x, 540, Qt::white);

    const QFont fontBoutons = windowsFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    btn_aide = bouton(support_exo, "btn_aide", etat.libelle(17), 4380);
    btn_abandonner = bouton(support_exo, "btn_abandonner", etat.libelle(15), 6000);
    btn_verifier = bouton(support_exo, "btn_vérifier", etat.libelle(21), 7620);
    btn_quitter = bouton(support_exo, "btn_quitter", etat.libelle(12), 7620);
    for (QPushButton *b : {btn_aide, btn_abandonner, btn_verifier, btn_quitter})
        b->setFont(fontBoutons);
    btn_aide->hide();
    btn_quitter->hide();
    connect(btn_verifier, &QPushButton::clicked, this, &trous::verifier);
    connect(btn_abandonner, &QPushButton::clicked, this, &trous::abandonner);
    connect(btn_aide, &QPushButton::clicked, this, &trous::demander_aide);
    connect(btn_quitter, &QPushButton::clicked, this, &trous::quitter);

    for (int i = 0; i < 8; ++i) {
        const auto [cadre, bouton] =
            poser_touche_car(support_exo, i, QChar(kPalette[i].car), {kPalette[i].x, kPalette[i].y, 315, 375},
                             {kPalette[i].x, kPalette[i].y}, [this](QChar c) { inserer(c); });
        cadre_car[i] = cadre;
        btn_car[i] = bouton;
        const bool montre = exercice.langues.testFlag(kPalette[i].langue);
        btn_car[i]->setVisible(montre);
        cadre_car[i]->setVisible(montre);
    }
    if (texte_profil_ && profil->taille > kTaillePalette)
        agrandir_palette(profil->taille);

    // Beside the palette, shown whatever the palette shows.
    btn_ecouter = new LabelBouton(support_exo, QStringLiteral("btn_écouter"), etat.libelle(570), fontBoutons,
                                  twipsRect(3300, 5460, 975, 315));
    // Framed as the palette's keys are; goes with the button when it hides.
    new Forme(btn_ecouter, QStringLiteral("cadre_écouter"), 0, 0, 975, 315);
    connect(btn_ecouter, &LabelBouton::clicked, this, &trous::ecouter);
    connect(new QShortcut(Qt::Key_F9, this), &QShortcut::activated, this, &trous::ecouter);
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F9), this), &QShortcut::activated, this, &trous::ecouter_aide);
    new Conseils(Etiqu_conseil, etat, {{btn_ecouter, 571}});
    connect(voix_, &Speaker::statusChanged, this, &trous::montrer_voix);
    connect(voix_, &Speaker::ended, this, [this] {
        if (phrase_lue_ < 0)
            return;
        if (voix_->status() == Speaker::Status::Ready)
            lire_suivante();
        else
            arreter_lecture(); // the voice broke or stopped answering
    });
    montrer_voix();
    // Opened once the window is up, unless the pupil may not have it.
    QTimer::singleShot(0, this, [this] {
        if (lecture_permise_)
            voix_->prepare();
    });

    chrono = new QTimer(this);
    chrono->setObjectName(QStringLiteral("chrono"));
    chrono->setInterval(1000);
    connect(chrono, &QTimer::timeout, this, [this] {
        partie_->seconde();
        afficher_bilan();
    });
    afficher_bilan();
    if (exercice.aide) {
        btn_aide->show();
        fenetre_aide = new aide(etat, this);
        fenetre_aide->saisie_texte->setPlainText(*exercice.aide);
    }

    disposer_texte(exercice.texte, relever_reponses(exercice.trous));

    // Gaps first in the keyboard order, then the buttons from left to right,
    // then Listen and the palette.
    QWidget *precedent = trou.isEmpty() ? nullptr : trou.last();
    QList<QWidget *> suite{btn_aide, btn_abandonner, btn_verifier, btn_quitter, btn_ecouter};
    suite.append(QList<QWidget *>(std::begin(btn_car), std::end(btn_car)));
    for (QWidget *b : std::as_const(suite)) {
        if (precedent)
            QWidget::setTabOrder(precedent, b);
        precedent = b;
    }
    if (!trou.isEmpty()) {
        trou.first()->setFocus();
        dernier_trou_ = trou.first();
    }

    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);
    chrono->start();
}

trous::~trous()
{
    qApp->removeEventFilter(this);
}

trous::Gabarit trous::relever_reponses(const QList<Trou> &liste)
{
    const QFontMetrics fm(zone_texte_->font());
    Gabarit g;
    for (const Trou &t : liste) {
        g.largeur = qMax(g.largeur, pixelsToTwips(fm.horizontalAdvance(t.reponse)));
        g.longueur = qMax(g.longueur, t.reponse.size());
    }
    return g;
}

void trous::afficher_bilan()
{
    const QStringList champs = partie_->champs();
    for (int i = 0; i < 8; ++i) {
        Etiqu_bil[i]->setText(champs[i]);
        // Read with its heading, which stands apart.
        Etiqu_bil[i]->setAccessibleName(Etiqu_b[i]->text() + QStringLiteral(" : ") + champs[i].trimmed());
    }
}

QStringList trous::tapees() const
{
    QStringList t;
    t.reserve(trou.size());
    for (const QLineEdit *b : trou)
        t.append(b->text());
    return t;
}

void trous::disposer_texte(const QString &texte_exercice, const Gabarit &gabarit)
{
    const QFontMetrics fm(zone_texte_->font());
    // Boxes keep their height unless the exercise's font needs more.
    const int hauteur = qMax(kHauteurTrou, pixelsToTwips(fm.height()));
    if (texte_profil_) {
        // The scroll bar's room is kept whether it shows or not.
        const int barre = pixelsToTwips(defilement_->verticalScrollBar()->sizeHint().width());
        const Disposition d = texte_profil_->disposer(texte_exercice, kLargeurPanneau - barre, gabarit.largeur, hauteur);
        poser_trous(texte_exercice, d.trous, gabarit, hauteur);
        defilement_->setWidget(texte_profil_);
        return;
    }
    const Disposition d = velm::disposer_texte(texte_exercice, kLargeurPanneau, gabarit.largeur, hauteur, kHauteurPanneau,
                                               [&fm](QStringView mot) {
                                                   return pixelsToTwips(fm.horizontalAdvance(mot.toString()));
                                               });
    texte.reserve(d.mots.size());
    debuts_.reserve(d.mots.size());
    for (const MotPlace &m : d.mots) {
        debuts_.append(m.debut);
        auto *l = new QLabel(m.texte, zone_texte_);
        l->setObjectName(QStringLiteral("texte(%1)").arg(texte.size()));
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(twips(m.place.x()), twips(m.place.y()), twips(m.largeur), fm.height());
        if (m.texte.trimmed().isEmpty()) // a lone space: nothing to read
            masquer_accessibilite(l);
        texte.append(l);
    }
    poser_trous(texte_exercice, d.trous, gabarit, hauteur);
}

void trous::poser_trous(const QString &texte_exercice, const QList<QPoint> &places, const Gabarit &gabarit, int hauteur)
{
    const QString nom = etat_.libelle(853);
    const QStringList autour = entourage_des_trous(texte_exercice);
    trou.reserve(places.size());
    for (const QPoint &p : places) {
        auto *t = new QLineEdit(zone_texte_);
        t->setObjectName(QStringLiteral("trou(%1)").arg(trou.size()));
        t->setFrame(false);
        // A borderless box still keeps margins of its own: give them back so
        // the widest answer shows whole, on the same line as the words.
        t->setTextMargins(-2, -1, -2, 0);
        t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // As for the boxes of old, no longest answer means no limit.
        t->setMaxLength(gabarit.longueur > 0 ? int(qMin<qsizetype>(gabarit.longueur, 32767)) : 32767);
        t->setGeometry(twipsRect(p.x(), p.y(), gabarit.largeur, hauteur));
        // Below the bottom: checked, never seen. A profile's text scrolls.
        t->setVisible(texte_profil_ || p.y() < kHauteurPanneau);
        t->setAccessibleName(QStringLiteral("%1 %2 : %3").arg(nom).arg(trou.size() + 1).arg(autour.value(trou.size())));
        trou.append(t);
    }
}

bool trous::eventFilter(QObject *watched, QEvent *event)
{
    // The palette types into the gap that had the focus last.
    if (event->type() == QEvent::FocusIn) {
        if (auto *t = qobject_cast<QLineEdit *>(watched); t && t->parentWidget() == zone_texte_) {
            dernier_trou_ = t;
            // Tab, Return, the arrows or a click: the gap comes into view.
            if (defilement_)
                defilement_->ensureWidgetVisible(t, 0, twips(kHauteurTrou));
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != this)
        return false;
    // A key that its control ignores travels up to the parents; act on its
    // first delivery only.
    if (watched != QApplication::focusWidget() && (QApplication::focusWidget() || watched != this))
        return false;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        avancer(false);
        // A text box still gets the arrow; a button would move the focus twice.
        return !qobject_cast<QLineEdit *>(watched);
    case Qt::Key_Right:
    case Qt::Key_Down:
        avancer(true);
        return !qobject_cast<QLineEdit *>(watched);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (dynamic_cast<BoutonPeint *>(watched))
            return false; // a palette key takes it
        avancer(true);
        return true;
    case Qt::Key_Escape:
        reject(); // nothing is recorded
        return true;
    default:
        return false;
    }
}

void trous::avancer(bool suivant)
{
    // The arrows and Return go through the gaps and the buttons; only Tab
    // goes on to the palette.
    for (int k = 0; k <= 8; ++k) {
        focusNextPrevChild(suivant);
        if (!dynamic_cast<BoutonPeint *>(focusWidget()))
            break;
    }
}

void trous::inserer(QChar c)
{
    // Into the gap that has the focus; from a palette key reached with the
    // keyboard, into the gap that had it last. Elsewhere nothing.
    QLineEdit *t = qobject_cast<QLineEdit *>(focusWidget());
    if (!t && dynamic_cast<BoutonPeint *>(focusWidget()))
        t = dernier_trou_;
    if (!t || !trou.contains(t))
        return;
    t->insert(QString(c));
    t->setFocus(Qt::OtherFocusReason);
}

void trous::verifier()
{
    if (verification_)
        return;
    arreter_lecture(); // the sounds of the verdicts speak now
    verification_ = true;
    chrono->stop();
    QCoreApplication::processEvents();
    const Partie::Verification v = partie_->verifier(tapees());
    // The sounds play one after another, each gap painted before its sound.
    for (const Partie::Changement &c : v.changements) {
        QLineEdit *t = trou[c.trou];
        const bool juste = c.verdict == Verdict::Juste;
        if (!juste)
            t->clear();
        setBackgroundColor(t, qbColor(juste ? 7 : 15));
        dans_l_ordre_du_clavier(t, !juste);
        afficher_bilan();
        QCoreApplication::processEvents();
        jouer_son(etat_, juste ? son_juste_ : son_faux_);
    }
    verification_ = false;
    if (!v.terminee) {
        // The first gap not yet found takes the focus.
        for (qsizetype j = 0; j < trou.size(); ++j) {
            if (!partie_->trouve(j)) {
                trou[j]->setFocus();
                break;
            }
        }
        chrono->start();
        return;
    }
    terminer();
}

void trous::terminer()
{
    btn_verifier->hide();
    btn_abandonner->hide();
    btn_aide->hide();
    btn_quitter->show();
    btn_quitter->setFocus();
}

void trous::abandonner()
{
    if (verification_)
        return;
    const QList<bool> justes = partie_->abandonner(tapees());
    for (qsizetype j = 0; j < justes.size(); ++j) {
        QLineEdit *t = trou[j];
        if (!justes[j]) {
            t->setText(partie_->reponse(j));
            // Told apart by more than their colour: underlined, and named.
            QFont f = t->font();
            f.setUnderline(true);
            t->setFont(f);
        }
        t->setAccessibleDescription(etat_.libelle(justes[j] ? 854 : 856));
        setTextColor(t, qbColor(justes[j] ? 1 : 4));
        setBackgroundColor(t, qbColor(7));
    }
    terminer();
}

void trous::demander_aide()
{
    partie_->demander_aide();
    afficher_bilan();
    if (fenetre_aide)
        fenetre_aide->exec();
}

void trous::quitter()
{
    // A line kept to be written later is told once, and the pupil goes on.
    const Enregistrement e = attendre_partage(etat_, this, [&etat = std::as_const(etat_), r = partie_->resultat()] {
        return enregistrer_resultat(etat, r);
    });
    if (e.fichier_resultats == Ecriture::Perdue)
        message(this, etat_.libelle(904), etat_.libelle(800), Icone::Avertissement);
    if (e.journal == Ecriture::Perdue)
        message(this, etat_.libelle(905), etat_.libelle(800), Icone::Avertissement);
    if (e.fichier_resultats == Ecriture::PlusTard || e.journal == Ecriture::PlusTard)
        message(this, etat_.libelle(910), etat_.libelle(800), Icone::Information);
    accept();
}

void trous::agrandir_palette(int taille)
{
    // The keys shown, side by side from the left edge, their feet where the
    // usual keys end: all of one language fit before the Listen button.
    const int cote = qMin(kCotePaletteMax, 315 * taille / kTaillePalette);
    int x = 120;
    for (int i = 0; i < 8; ++i) {
        if (btn_car[i]->isHidden())
            continue;
        const int haut = kBasPalette - cote - 60;
        cadre_car[i]->setGeometry(twipsRect(x, haut, cote, cote + 60));
        btn_car[i]->setGeometry(twipsRect(x, haut, cote, cote));
        QFont police = btn_car[i]->font();
        police.setPointSizeF(police.pointSizeF() * cote / 315);
        btn_car[i]->setFont(police);
        centrer_encre(btn_car[i]);
        x += cote + 45;
    }
}

void trous::ecouter()
{
    if (phrase_lue_ >= 0) {
        arreter_lecture();
        return;
    }
    if (verification_) // the verdicts' sounds speak
        return;
    const QStringList t = tapees();
    QList<PhraseLue> phrases = phrases_a_lire(texte_exercice_, t, etat_.libelle(572));
    const qsizetype depuis = phrase_de_depart(phrases, t, int(trou.indexOf(dernier_trou_)));
    lire(std::move(phrases), depuis, true);
}

void trous::ecouter_aide()
{
    if (phrase_lue_ >= 0)
        arreter_lecture();
    else if (aide_)
        lire(phrases_de_l_aide(*aide_), 0, false);
}

void trous::lire(QList<PhraseLue> phrases, qsizetype depuis, bool du_texte)
{
    if (!lecture_permise_ || !voix_->usable() || depuis >= phrases.size())
        return;
    a_lire_ = std::move(phrases);
    phrase_lue_ = depuis - 1;
    lecture_du_texte_ = du_texte;
    btn_ecouter->setText(etat_.libelle(575));
    btn_ecouter->setAccessibleName(btn_ecouter->text());
    btn_ecouter->marquer(13);
    lire_suivante();
}

void trous::lire_suivante()
{
    surligner(false);
    if (++phrase_lue_ >= a_lire_.size()) {
        arreter_lecture();
        return;
    }
    surligner(true);
    voix_->say(a_lire_[phrase_lue_].texte, QLocale(etat_.langue), lecture_lente_);
}

void trous::arreter_lecture()
{
    if (phrase_lue_ < 0)
        return;
    surligner(false);
    phrase_lue_ = -1;
    a_lire_.clear();
    voix_->stop();
    btn_ecouter->setText(etat_.libelle(570));
    btn_ecouter->setAccessibleName(btn_ecouter->text());
    btn_ecouter->marquer(1);
}

void trous::surligner(bool oui)
{
    // Qt's voices do not tell which word they say: the whole sentence shows.
    if (!lecture_du_texte_ || phrase_lue_ < 0 || phrase_lue_ >= a_lire_.size())
        return;
    const PhraseLue &p = a_lire_[phrase_lue_];
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (debuts_[i] < p.debut || debuts_[i] >= p.fin)
            continue;
        if (oui)
            setBackgroundColor(texte[i], qbColor(14));
        else
            texte[i]->setAutoFillBackground(false);
    }
}

void trous::regler_lecture(bool permise, bool lente)
{
    lecture_permise_ = permise;
    lecture_lente_ = lente;
    if (!permise)
        arreter_lecture();
    btn_ecouter->setVisible(permise);
}

void trous::montrer_voix()
{
    static constexpr struct {
        Speaker::Status etat;
        int legende;
    } kRaisons[] = {{Speaker::Status::NoEngine, 573}, {Speaker::Status::Failed, 574},
                    {Speaker::Status::NotAnswering, 576}};
    QString raison;
    for (const auto &r : kRaisons)
        if (voix_->status() == r.etat)
            raison = etat_.libelle(r.legende);
    btn_ecouter->setEnabled(voix_->usable());
    btn_ecouter->setToolTip(raison);
}

void trous::done(int resultat)
{
    arreter_lecture();
    chrono->stop();
    support_exo->hide();
    hide();
    QCoreApplication::processEvents();
    QDialog::done(resultat);
}

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#include "signin/choix_elv.h"

#include "exercise/exercice.h"
#include "exercise/resultats.h"
#include "exercise/trous.h"
#include "foundation/attente.h"
#include "foundation/attente_ui.h"
#include "foundation/boite_saisie.h"
#include "foundation/c_fic.h"
#include "foundation/c_fic_ui.h"
#include "foundation/conseils.h"
#include "foundation/etat_partage.h"
#include "foundation/formes.h"
#include "foundation/global.h"
#include "foundation/global_ui.h"
#include "foundation/label_bouton.h"
#include "foundation/messages.h"
#include "foundation/validateur.h"
#include "groups/parametres.h"
#include "exercise/profils.h"
#include "groups/reglages.h"
#include "platform/fsnames.h"
#include "platform/palette.h"
#include "platform/twips.h"
#include "results/bilan.h"
#include "results/bilanjr.h"
#include "results/resultats_classe.h"
#include "signin/case_nom.h"
#include "signin/ouvrir.h"
#include "signin/splash.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QWindow>
#include <QLineEdit>
#include <QPixmap>
#include <QShortcut>
#include <QPointer>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace velm {
namespace {

// Around the catalogue's line that says what the program is.
const QString kMarque = QStringLiteral("VELM - les exerciseurs\n");
const QString kContact = QStringLiteral("\nhttps://www.velm-exerciseurs.fr/\ncontact@velm-exerciseurs.fr");

} // namespace

Choix_elv::Choix_elv(EtatPartage &etat) : QWidget(nullptr, Qt::FramelessWindowHint), etat_(etat)
{
    setObjectName(QStringLiteral("Choix_elv"));
    setWindowTitle(etat.libelle(800));
    setBackgroundColor(this, windowGround());
    support_noms = panneau_plein_ecran(this, QStringLiteral("support_noms"), 9435, 5835, 0.6);
    setBackgroundColor(support_noms, qbColor(7));
    // The slots and the name edit box take the panel's font; the other
    // controls set their own.
    support_noms->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    new Forme(support_noms, QStringLiteral("bordure"), 0, 0, 9435, 5835); // its single border
    support_noms->hide();

    // The logo sits at the title's left, over its shadow.
    support_titre = velm::support_titre(this, support_noms, etat.libelle(800), 360, 60, Etiqu_titre);
    setBackgroundColor(support_titre, windowGround());
    support_titre->hide();

    dessin_logo = new LabelBouton(support_titre, QStringLiteral("dessin_logo"), QString(), font(),
                                  QRect(twipsPoint(60, 60), QSize()));
    dessin_logo->setAccessibleName(etat.libelle(149));

    dessin_logo->raise();

    Liste_classes = new QComboBox(support_noms);
    Liste_classes->setObjectName(QStringLiteral("Liste_classes"));
    Liste_classes->setGeometry(twipsRect(660, 210, 3435, 360));
    Liste_classes->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    Liste_classes->setEditable(false);
    Liste_classes->setAccessibleName(etat.libelle(962));

    const QFont fleches = windowsFont(QStringLiteral("Wingdings"), 18);
    btn_classePrecedente = new LabelBouton(support_noms, QStringLiteral("btn_classePrécédente"), wingdingsGlyph(0xEF),
                                           fleches, twipsRect(240, 210, 375, 375), Qt::AlignLeft | Qt::AlignVCenter);
    btn_ClasseSuivante = new LabelBouton(support_noms, QStringLiteral("btn_ClasseSuivante"), wingdingsGlyph(0xF0), fleches,
                                         twipsRect(4140, 210, 375, 375), Qt::AlignRight | Qt::AlignVCenter);
    Etiqu_classe = new LabelBouton(support_noms, QStringLiteral("Etiqu_classe"), wingdingsGlyph('4'),
                                   windowsFont(QStringLiteral("Wingdings"), 13.5), twipsRect(4620, 210, 435, 375));
    Etiqu_classe->setFrameShape(QFrame::Box);
    btn_quitter = new LabelBouton(support_noms, QStringLiteral("btn_quitter"), QStringLiteral("x"),
                                  windowsFont(QStringLiteral("Arial"), 12), twipsRect(8760, 270, 435, 315));
    btn_classePrecedente->setAccessibleName(etat.libelle(147));
    btn_ClasseSuivante->setAccessibleName(etat.libelle(146));
    Etiqu_classe->setAccessibleName(etat.libelle(150));
    btn_quitter->setAccessibleName(etat.libelle(148));
    // In the free stretch of the group row, right of the group label.
    btn_resultats_classe = new LabelBouton(support_noms, QStringLiteral("btn_resultats_classe"), etat.libelle(930),
                                           windowsFont(QStringLiteral("MS Sans Serif"), 9.75, true),
                                           twipsRect(5220, 210, 3360, 375));
    btn_resultats_classe->setFrameShape(QFrame::Box);
    btn_resultats_classe->setAccessibleDescription(etat.libelle(931));
    auto *raccourci = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    connect(raccourci, &QShortcut::activated, this, &Choix_elv::resultats_de_la_classe);

    Forme2 = new Forme(support_noms, QStringLiteral("Forme2"), 180, 210, 435, 375);
    Forme3 = new Forme(support_noms, QStringLiteral("Forme3"), 4140, 210, 435, 375);
    Forme4 = new Forme(support_noms, QStringLiteral("Forme4"), 8760, 240, 435, 375);
    Ligne1 = new Ligne(support_noms, QStringLiteral("Ligne1"), 600, 210, 180, 570);
    Ligne2 = new Ligne(support_noms, QStringLiteral("Ligne2"), 180, 210, 600, 570);
    Ligne3 = new Ligne(support_noms, QStringLiteral("Ligne3"), 4140, 210, 4560, 570);
    Ligne4 = new Ligne(support_noms, QStringLiteral("Ligne4"), 4140, 570, 4560, 210);
    Ligne3->hide();
    Ligne4->hide();

    // The grid: 4 columns of 11 rows, in reading order.
    static constexpr int kColonnes[4] = {180, 2400, 4800, 7020};
    for (int k = 0; k < kCases; ++k) {
        // Each empty slot says its place, so a screen reader tells them apart.
        CaseNom *c = new CaseNom(support_noms, etat.libelle(961).arg(k + 1).arg(kCases));
        c->setObjectName(QStringLiteral("btn_nom(%1)").arg(k));
        c->setGeometry(twipsRect(kColonnes[k % 4], 780 + 420 * (k / 4), 2175, 375));
        c->setMouseTracking(true); // for the hint, which follows the slot's state
        connect(c, &CaseNom::appui, this, [this, k](Qt::MouseButton b) { appui_case(k, b); });
        connect(c, &CaseNom::double_clic, this, [this, k] { double_clic_case(k); });
        btn_nom[k] = c;
    }

    saisie_nom = new QLineEdit(support_noms);
    saisie_nom->setObjectName(QStringLiteral("saisie_nom"));
    saisie_nom->resize(twips(2175), twips(360));
    saisie_nom->setFrame(false);
    saisie_nom->setMaxLength(14);
    setTextColor(saisie_nom, qbColor(1));
    saisie_nom->setValidator(new ValidateurCp1252(saisie_nom));
    saisie_nom->hide();

    Etiqu_conseil = Conseils::ligne(support_noms, {180, 5460, 9015, 225},
                                    windowsFont(QStringLiteral("MS Sans Serif"), 8.25), qbColor(4));

    new Conseils(Etiqu_conseil, etat,
                 {{this, 0},
                  {support_noms, 0},
                  {btn_classePrecedente, 147},
                  {btn_ClasseSuivante, 146},
                  {Etiqu_classe, 150, QKeySequence(Qt::CTRL | Qt::Key_G)},
                  {dessin_logo, 149},
                  {btn_quitter, 148},
                  {btn_resultats_classe, 931}});

    connect(btn_quitter, &LabelBouton::clicked, this, &Choix_elv::quitter);
    connect(btn_classePrecedente, &LabelBouton::clicked, this, &Choix_elv::groupe_precedent);
    connect(btn_ClasseSuivante, &LabelBouton::clicked, this, &Choix_elv::groupe_suivant);
    connect(Liste_classes, &QComboBox::activated, this, &Choix_elv::choisir_groupe);
    connect(Etiqu_classe, &LabelBouton::clicked, this, &Choix_elv::reglages_groupe);
    connect(btn_resultats_classe, &LabelBouton::clicked, this, &Choix_elv::resultats_de_la_classe);
    connect(dessin_logo, &LabelBouton::clicked, this, &Choix_elv::a_propos);

    // The logo, then the title panel; a missing logo leaves the title alone.
    QPixmap logo;
    if (logo.load(resolveCase(etat.chemin_ressources + QStringLiteral("LOGODRN.BMP")))) {
        if (displayScale() != 1) // at the scale of the title beside it
            logo = logo.scaled(logo.size() * displayScale(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        dessin_logo->setPixmap(logo);
        dessin_logo->adjustSize();
    }
    support_titre->show();
    installer_groupes();
    support_noms->show();

    // Key preview: the window sees every key before the focused control, and
    // the mouse over the name slots.
    qApp->installEventFilter(this);
}

Choix_elv::~Choix_elv()
{
    qApp->removeEventFilter(this);
}

void Choix_elv::demarrer(splash &accueil)
{
    etat_.hasard.seed(quint32(QTime::currentTime().msecsSinceStartOfDay() / 1000));
    showMaximized();
    if (accueil.isVisible()) {
        // Kept above the main window by the window manager, and given the keys.
        accueil.windowHandle()->setTransientParent(windowHandle());
        accueil.raise();
        accueil.activateWindow();
    }
    // What the last run could not write, once there is a window to say why
    // it waits on the share.
    // Most starts have nothing waiting: no thread for them.
    bool de_cote = false;
    if (QFileInfo::exists(fichier_attente()))
        attendre_partage(etat_, this, [&de_cote] { return ecrire_en_attente(&de_cote); });
    if (de_cote)
        message(this, etat_.libelle(987).arg(QDir::toNativeSeparators(fichier_attente_abimee())), etat_.libelle(800),
                Icone::Avertissement);
    accueil.exec();
    // Pupils start in the grid, also without a window manager to give the
    // window the keyboard.
    activateWindow();
    btn_nom[0]->setFocus(Qt::OtherFocusReason);
}

void Choix_elv::quitter()
{
    close();
}

void Choix_elv::closeEvent(QCloseEvent *event)
{
    if (attendre_partage(etat_, this, [&etat = std::as_const(etat_)] { return fichier_existe(chemin_journal(etat)); })) {
        bilanjr resume(etat_, this);
        resume.exec();
    }
    QWidget::closeEvent(event);
}

void Choix_elv::a_propos()
{
    message(this, QStringLiteral("V 3.2 - 32 bits\n\n") + kMarque + etat_.libelle(926) + kContact, etat_.libelle(800),
            Icone::Information);
}

bool Choix_elv::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        // The hint of a slot follows its state, also when it changes under
        // the mouse; a shown password keeps the hint there was.
        if (auto *c = qobject_cast<CaseNom *>(watched)) {
            const int legende = legende_case(c->etat());
            if (legende)
                Etiqu_conseil->setText(etat_.libelle(legende));
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != this)
        return false;
    const int touche = static_cast<QKeyEvent *>(event)->key();
    if (touche_grille(touche))
        return true;
    if (auto *c = qobject_cast<CaseNom *>(watched); c && fleche_grille(c, touche))
        return true;
    switch (touche) {
    case Qt::Key_Escape:
        quitter();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Swallowed (no beep, nothing reaches the control), but for the
        // buttons and slots that Return presses.
        return !dynamic_cast<BoutonPeint *>(watched);
    default:
        return false;
    }
}

// ---- Groups ----

void Choix_elv::installer_groupes()
{
    // The list and the group shown first in one call: on a share each call
    // is a wait for the server.
    auto [liste, premier] = attendre_partage(etat_, this, [&etat = std::as_const(etat_)] {
        const ListeGroupes l = lire_liste_groupes(etat);
        // Its settings were read with the list.
        return std::pair{l, l.groupes.isEmpty() ? GroupeLu{}
                                                : GroupeLu{lire_liste_eleves(etat.chemin_groupes + l.groupes[0].fichier),
                                                           l.parametres[0]}};
    });
    if (liste.groupes.isEmpty()) {
        preparer_groupes();
        choisir_groupe(0);
        return;
    }
    montrer_liste_groupes(liste);
    liberer_case();
    position_ = 0;
    Liste_classes->setCurrentIndex(0);
    if (poser_groupe(0, premier))
        groupe_montre();
    else
        charger_groupe();
}

void Choix_elv::preparer_groupes()
{
    remplir_liste_groupes();
    if (!groupes_.isEmpty())
        return;
    // Not made now, group 00 is tried again at the next start.
    if (creer_groupe(0))
        remplir_liste_groupes();
    else
        signaler_non_enregistres(etat_, this, {fichier_liste_eleves(etat_, 0)}, etat_.libelle(800));
}

void Choix_elv::remplir_liste_groupes()
{
    montrer_liste_groupes(
        attendre_partage(etat_, this, [&etat = std::as_const(etat_)] { return lire_liste_groupes(etat); }));
}

void Choix_elv::montrer_liste_groupes(const ListeGroupes &liste)
{
    groupes_ = liste.groupes;
    Liste_classes->clear();
    Liste_classes->addItems(liste.noms(etat_));
}

void Choix_elv::choisir_groupe(int position)
{
    liberer_case();
    position_ = position;
    Liste_classes->setCurrentIndex(position);
    charger_groupe();
}

QString Choix_elv::fichier_roster() const
{
    return etat_.chemin_groupes + groupes_.value(position_).fichier;
}

void Choix_elv::charger_groupe()
{
    if (!lire_groupe(position_)) {
        // The roster vanished since the list was made: list the groups again,
        // as at start-up, and show the first one.
        preparer_groupes();
        position_ = 0;
        Liste_classes->setCurrentIndex(0);
        if (!lire_groupe(0)) {
            // Nothing can be read or made: an empty grid, from which the next
            // arrow offers to create a group.
            fiches_ = {};
            for (CaseNom *c : btn_nom)
                c->poser({});
            groupes_.clear();
            Liste_classes->clear();
            position_ = -1;
            actualiser_navigation();
            return;
        }
    }
    groupe_montre();
}

void Choix_elv::groupe_montre()
{
    actualiser_navigation();
    // Not before the window shows: a pupil's first click is seconds away,
    // and the reading would take the processor from its first paint.
    if (isVisible())
        titres_.lancer_en_avance(etat_);
    else
        lire_apres_peinture_ = true;
}

void Choix_elv::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Once the window has settled: a call posted now, or a timer of no
    // delay, would run in the same sweep of events as this paint.
    if (std::exchange(lire_apres_peinture_, false))
        QTimer::singleShot(std::chrono::milliseconds(100), this, [this] { titres_.lancer_en_avance(etat_); });
}

void Choix_elv::actualiser_navigation()
{
    setTextColor(Etiqu_classe, qbColor(1));
    btn_classePrecedente->setEnabled(position_ > 0);
    Ligne1->setVisible(position_ <= 0);
    Ligne2->setVisible(position_ <= 0);
    const bool dernier = etat_.num_groupe >= kGroupesMax - 1;
    btn_ClasseSuivante->setEnabled(!dernier);
    Ligne3->setVisible(dernier);
    Ligne4->setVisible(dernier);
    num_eleve = -1;
}

void Choix_elv::groupe_precedent()
{
    QCoreApplication::processEvents();
    if (position_ > 0)
        choisir_groupe(position_ - 1);
    QCoreApplication::processEvents();
}

void Choix_elv::groupe_suivant()
{
    QCoreApplication::processEvents();
    liberer_case();
    if (position_ + 1 < groupes_.size()) {
        choisir_groupe(position_ + 1);
    } else if (confirmer(etat_, this, etat_.libelle(156))) {
        const int numero = premier_numero_libre(groupes_);
        if (numero < 0) {
            message(this, etat_.libelle(906), etat_.libelle(800), Icone::Avertissement);
        } else if (!creer_groupe(numero)) {
            signaler_non_enregistres(etat_, this, {fichier_liste_eleves(etat_, numero)}, etat_.libelle(800));
        } else {
            relire_groupes(numero);
        }
    }
    QCoreApplication::processEvents();
}

void Choix_elv::relire_groupes(int numero)
{
    remplir_liste_groupes();
    for (int i = 0; i < groupes_.size(); ++i) {
        if (groupes_[i].numero == numero)
            choisir_groupe(i);
    }
}

bool Choix_elv::creer_groupe(int numero)
{
    if (!attendre_partage(etat_, this, [&etat = std::as_const(etat_), numero] { return velm::creer_groupe(etat, numero); }))
        return false;
    etat_.num_groupe = numero;
    // A new group has no password until its settings are saved.
    etat_.niveau_mot_passe = 0;
    etat_.mot_passe_groupe.clear();
    reglages_groupe();
    return true;
}

void Choix_elv::reglages_groupe()
{
    // The panel hides meanwhile: the keyboard comes back where it was.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    liberer_case();
    setTextColor(Etiqu_classe, qbColor(13));
    QCoreApplication::processEvents();
    if (confirmer(etat_, this, etat_.libelle(164))) {
        support_noms->hide();
        {
            parametres fenetre(etat_, this);
            fenetre.exec();
        }
        // Its new name, password and roster show at once.
        relire_groupes(etat_.num_groupe);
    }
    QCoreApplication::processEvents();
    support_noms->show();
    setTextColor(Etiqu_classe, qbColor(1));
    if (focus && focus->isVisible()) {
        activateWindow(); // no window manager may be there to do it
        focus->setFocus(Qt::OtherFocusReason);
    }
}

void Choix_elv::resultats_de_la_classe()
{
    liberer_case();
    if (position_ < 0 || !confirmer(etat_, this, etat_.libelle(958)))
        return;
    resultats_classe fenetre(etat_, this);
    fenetre.setWindowState(Qt::WindowMaximized);
    fenetre.exec();
}

// ---- The grid and the roster ----

bool Choix_elv::lire_groupe(int position)
{
    if (position < 0 || position >= groupes_.size())
        return false;
    return poser_groupe(position, attendre_partage(etat_, this, [&etat = std::as_const(etat_), g = groupes_[position]] {
                            return velm::lire_groupe(etat, g);
                        }));
}

bool Choix_elv::poser_groupe(int position, const GroupeLu &lu)
{
    if (!lu.fiches)
        return false;
    fiches_ = *lu.fiches;
    montre_ = -1;
    for (int k = 0; k < kCases; ++k)
        btn_nom[k]->poser(fiches_[k]);
    etat_.num_groupe = groupes_[position].numero;
    appliquer_parametres(etat_, lu.parametres);
    return true;
}

void Choix_elv::ecrire_eleve()
{
    if (num_eleve < 0)
        return;
    Echec pourquoi = Echec::Aucun;
    const bool ecrite = attendre_partage(
        etat_, this, [chemin = fichier_roster(), k = num_eleve, f = fiches_[num_eleve], &pourquoi] {
            return ecrire_fiche(chemin, k, f.nom, f.mot_passe, &pourquoi);
        });
    if (!ecrite) {
        // With no group listed (its folder gone), the roster it would be.
        const QString roster = groupes_.isEmpty() ? fichier_liste_eleves(etat_, etat_.num_groupe) : fichier_roster();
        signaler_non_enregistres(etat_, this, {roster}, etat_.libelle(800), pourquoi);
    }
}

void Choix_elv::selectionner_eleve(int k)
{
    if (num_eleve >= 0 && !fiches_[num_eleve].vide())
        btn_nom[num_eleve]->regler(EtatCase::Eleve);
    num_eleve = k;
    btn_nom[k]->regler(EtatCase::Choisie);
    etat_.fichier_resultats = fichier_resultats_eleve(etat_, etat_.num_groupe, k);
    etat_.nom_eleve = fiches_[k].nom;
    etat_.num_eleve = k;
}

void Choix_elv::deselectionner()
{
    if (num_eleve >= 0 && !fiches_[num_eleve].vide()) {
        btn_nom[num_eleve]->regler(EtatCase::Eleve);
        masquer_mot_passe();
    }
    QCoreApplication::processEvents();
    num_eleve = -1;
}

void Choix_elv::masquer_mot_passe()
{
    if (num_eleve < 0 || montre_ != num_eleve)
        return;
    montre_ = -1;
    btn_nom[num_eleve]->setText(fiches_[num_eleve].nom);
    if (btn_nom[num_eleve]->etat() == EtatCase::MotPasse)
        btn_nom[num_eleve]->regler(EtatCase::MotPasseCache);
}

void Choix_elv::liberer_case()
{
    if (saisie_nom->isVisible())
        valider_saisie_nom();
    if (num_eleve >= 0) {
        masquer_mot_passe();
        deselectionner();
    }
}

void Choix_elv::valider_saisie_nom()
{
    if (num_eleve >= 0) {
        CaseNom *c = btn_nom[num_eleve];
        if (!sans_espaces(saisie_nom->text()).isEmpty()) {
            fiches_[num_eleve] = {saisie_nom->text(), {}};
            c->setText(fiches_[num_eleve].nom);
            c->regler(EtatCase::Eleve);
            ecrire_eleve();
            deselectionner();
        } else {
            c->regler(EtatCase::Libre);
        }
    }
    saisie_nom->clear();
    saisie_nom->hide();
}

void Choix_elv::ouvrir_saisie(int k)
{
    num_eleve = k;
    saisie_nom->move(btn_nom[k]->pos());
    // Typed names have 14 characters at most; a longer stored name passes
    // through the box whole.
    const QString nom = fiches_[k].nom;
    saisie_nom->setMaxLength(qMax(14, int(nom.size())));
    saisie_nom->setText(nom);
    saisie_nom->end(false);
    saisie_nom->show();
    saisie_nom->raise();
    saisie_nom->setFocus();
}

void Choix_elv::appui_case(int k, Qt::MouseButton bouton)
{
    CaseNom *c = btn_nom[k];
    if (fiches_[k].vide()) {
        liberer_case();
        ouvrir_saisie(k);
        return;
    }
    masquer_mot_passe();
    if (saisie_nom->isVisible())
        liberer_case();
    if (c->etat() == EtatCase::Choisie && num_eleve == k) {
        if (bouton == Qt::LeftButton)
            connecter_eleve();
        else
            voir_resultats();
        deselectionner();
        // The panels hid meanwhile and took the focus away; no window
        // manager may be there to give the window the keyboard back.
        if (c->isVisible()) {
            activateWindow();
            c->setFocus(Qt::OtherFocusReason);
        }
    } else {
        selectionner_eleve(k);
    }
}

void Choix_elv::double_clic_case(int k)
{
    if (fiches_[k].vide())
        return;
    num_eleve = k;
    liberer_case();
    selectionner_eleve(k);
    connecter_eleve();
}

bool Choix_elv::touche_grille(int touche)
{
    const bool saisie = saisie_nom->isVisible();
    // Delete, F5 and F6 act on a chosen slot; in the name edit box they only
    // edit the text, so a name being typed never deletes a pupil.
    if (num_eleve >= 0 && !saisie) {
        if (touche == Qt::Key_Delete) {
            supprimer_eleve();
            return true;
        }
        if (touche == Qt::Key_F5 || touche == Qt::Key_F6) {
            if (etat_.niveau_mot_passe == 0)
                message(this, etat_.libelle(touche == Qt::Key_F5 ? 169 : 168), windowTitle(), Icone::Information,
                        QMessageBox::Ok | QMessageBox::Cancel);
            else if (touche == Qt::Key_F5)
                montrer_mot_passe();
            else
                effacer_mot_passe_eleve();
            return true;
        }
    }
    if (!saisie || num_eleve < 0)
        return false;
    const int s = num_eleve;
    int cible;
    switch (touche) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        valider_saisie_nom();
        num_eleve = s;
        btn_nom[s]->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Left:
        cible = s - 1;
        break;
    case Qt::Key_Right:
        cible = s + 1;
        break;
    case Qt::Key_Up:
        cible = s >= 1 && s <= 3 ? s + 39 : s - 4; // to the bottom of the previous column
        break;
    case Qt::Key_Down:
        cible = s >= 40 && s <= 42 ? s - 39 : s + 4; // to the top of the next column
        break;
    default:
        return false;
    }
    valider_saisie_nom();
    ouvrir_saisie(qBound(0, cible, kCases - 1));
    return true;
}

bool Choix_elv::fleche_grille(CaseNom *c, int touche)
{
    const int k = int(std::find(std::begin(btn_nom), std::end(btn_nom), c) - std::begin(btn_nom));
    int cible;
    switch (touche) {
    case Qt::Key_Left: cible = k - 1; break;
    case Qt::Key_Right: cible = k + 1; break;
    case Qt::Key_Up: cible = k - 4; break;
    case Qt::Key_Down: cible = k + 4; break;
    default: return false;
    }
    if (cible >= 0 && cible < kCases)
        btn_nom[cible]->setFocus(Qt::OtherFocusReason);
    return true;
}

void Choix_elv::supprimer_eleve()
{
    if (!confirmer(etat_, this, etat_.libelle(153)))
        return;
    const QStringList resultats = listMatching(etat_.chemin_bilan, motif_resultats_eleve(etat_.num_groupe, num_eleve));
    if (!resultats.isEmpty()
        && message(this, etat_.libelle(158), etat_.libelle(300), Icone::Erreur, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes) {
        attendre_partage(etat_, this, [dossier = etat_.chemin_bilan, resultats] {
            for (const QString &f : resultats)
                supprimer_fichier(dossier + f);
        });
    }
    fiches_[num_eleve] = {};
    btn_nom[num_eleve]->poser({});
    ecrire_eleve();
    // The next pupil in this slot starts without the reading profile.
    Echec pourquoi = Echec::Aucun;
    const QString profils = fichier_profils(etat_, etat_.num_groupe);
    if (!attendre_partage(etat_, this, [profils, k = num_eleve, &pourquoi] { return retirer_profil(profils, k, &pourquoi); }))
        signaler_non_enregistres(etat_, this, {profils}, etat_.libelle(800), pourquoi);
    deselectionner();
}

void Choix_elv::montrer_mot_passe()
{
    if (montre_ == num_eleve) {
        masquer_mot_passe();
        return;
    }
    if (!confirmer(etat_, this, etat_.libelle(162)))
        return;
    montre_ = num_eleve;
    btn_nom[num_eleve]->setText(fiches_[num_eleve].mot_passe);
    btn_nom[num_eleve]->regler(EtatCase::MotPasse);
}

void Choix_elv::effacer_mot_passe_eleve()
{
    if (montre_ == num_eleve) {
        masquer_mot_passe();
        return;
    }
    if (!confirmer(etat_, this, etat_.libelle(167)))
        return;
    fiches_[num_eleve].mot_passe.clear();
    ecrire_eleve();
}

bool Choix_elv::mot_passe_eleve(bool enseignant_admis)
{
    Fiche &f = fiches_[num_eleve];
    const QString attendu = sans_espaces(f.mot_passe).toString();
    if (attendu.isEmpty()) {
        // A pupil without a password chooses one now.
        const QString choisi = boite_saisie::demander(etat_, this, etat_.libelle(161), 3, false);
        if (choisi.isEmpty())
            return false;
        f.mot_passe = choisi;
        ecrire_eleve();
        return true;
    }
    // A wrong answer stops without a word.
    const QString reponse =
        boite_saisie::demander(etat_, this, etat_.libelle(159), enseignant_admis ? 20 : 3, true);
    return memes_mots_de_passe(reponse, attendu)
           || (enseignant_admis && memes_mots_de_passe(reponse, etat_.mot_passe_groupe));
}

void Choix_elv::voir_resultats()
{
    if (!attendre_partage(etat_, this, [f = etat_.chemin_bilan + etat_.fichier_resultats] { return fichier_existe(f); })) {
        message(this, etat_.libelle(310), etat_.libelle(313), Icone::Information);
        return;
    }
    if (etat_.niveau_mot_passe == 2 && !mot_passe_eleve(true))
        return;
    bilan fenetre(etat_, this);
    fenetre.setWindowState(Qt::WindowMaximized);
    fenetre.exec();
}

void Choix_elv::connecter_eleve()
{
    if (num_eleve < 0)
        return;
    const bool entre = etat_.niveau_mot_passe != 2 || mot_passe_eleve(false);
    if (entre) {
        support_noms->hide();
        support_titre->hide();
        // A first sign-in waits for the reading ahead, the window painting;
        // a later one shows the titles known and the list takes the
        // reading's when it ends.
        if (titres_.titres().noms.isEmpty())
            patienter(etat_, this, [this](std::chrono::milliseconds duree) { return titres_.attendre(duree); });
        if (titres_.attendre(std::chrono::milliseconds(0)))
            titres_.recevoir();
        if (const QString nom = ouvrir::choisir(etat_, titres_, this); !nom.isEmpty()) {
            const QString chemin = dossier_exercices(etat_) + u'/' + nom;
            if (attendre_partage(etat_, this, [chemin] { return fichier_existe(chemin); })) {
                QCoreApplication::processEvents();
                trous::executer(etat_, chemin, this);
            }
        }
        support_noms->show();
        support_titre->show();
    }
    deselectionner();
}

} // namespace velm

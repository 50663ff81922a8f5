// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/profils_ui.h"

#include "exercise/disposition.h"
#include "exercise/texte_profil.h"
#include "foundation/attente_ui.h"
#include "foundation/c_fic_ui.h"
#include "foundation/etat_partage.h"
#include "groups/groupes.h"
#include "groups/liste_eleves.h"
#include "platform/cesure.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velm {
namespace {

// Builds a combo box with its items in the given order; the index of each item is what
// changer_profil later reads back as the setting, so the order of the texts passed here must match
// the order of the values they stand for.
QComboBox *choix(QWidget *parent, const QString &nom, const QStringList &textes)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nom);
    c->addItems(textes);
    return c;
}

// Returns the position of v in valeurs, or 0 when v is not there, so a stored value the array
// lacks shows as the first choice. For example, with valeurs {a, b, c} and v equal to c it returns
// 2.
template <size_t N>
int rang(const std::array<int, N> &valeurs, int v)
{
    const auto i = std::find(valeurs.begin(), valeurs.end(), v);
    return i == valeurs.end() ? 0 : int(i - valeurs.begin());
}

} // namespace

profils_lecture::profils_lecture(EtatPartage &etat, QWidget *parent) : QDialog(parent), etat_(etat)
{
    setObjectName(QStringLiteral("profils_lecture"));
    setWindowTitle(etat.libelle(521));

    Liste_eleves = new QListWidget(this);
    Liste_eleves->setObjectName(QStringLiteral("Liste_élèves"));
    Liste_eleves->setAccessibleName(etat.libelle(522));
    // A failed read gives an empty Fiches, and the list then shows no pupils.
    const Fiches fiches =
        attendre_partage(etat, parent, [&etat = std::as_const(etat)] {
            return lire_liste_eleves(fichier_liste_eleves(etat, etat.num_groupe));
        }).value_or(Fiches{});
    for (int k = 0; k < kCases; ++k) {
        // Empty slots are skipped, so a row number and a slot number can differ. With slots 0 and
        // 2 filled, rows 0 and 1 carry 0 and 2 in Qt::UserRole, which is what eleve_choisi
        // returns.
        if (fiches[size_t(k)].vide())
            continue;
        auto *item = new QListWidgetItem(fiches[size_t(k)].nom, Liste_eleves);
        item->setData(Qt::UserRole, k);
    }

    Choix_police = choix(this, QStringLiteral("Choix_police"),
                         {etat.libelle(534), etat.libelle(535), etat.libelle(536), etat.libelle(537), etat.libelle(538)});
    // The first size choice is a text of its own, and the others are formatted from kTaillesProfil
    // starting at index 1. This keeps each combo index equal to its index in kTaillesProfil, which
    // changer_profil and rang both rely on.
    QStringList tailles{etat.libelle(539)};
    for (size_t i = 1; i < kTaillesProfil.size(); ++i)
        tailles << etat.libelle(540).arg(kTaillesProfil[i]);
    Choix_taille = choix(this, QStringLiteral("Choix_taille"), tailles);
    Choix_lettres = choix(this, QStringLiteral("Choix_lettres"), {etat.libelle(541), etat.libelle(542), etat.libelle(543)});
    Choix_interligne =
        choix(this, QStringLiteral("Choix_interligne"), {etat.libelle(544), etat.libelle(545), etat.libelle(546)});
    Choix_couleurs = choix(this, QStringLiteral("Choix_couleurs"), {etat.libelle(547), etat.libelle(548), etat.libelle(549)});
    Choix_fond = choix(this, QStringLiteral("Choix_fond"), {etat.libelle(550), etat.libelle(551)});
    Coche_voix = new QCheckBox(etat.libelle(529), this);
    Coche_voix->setObjectName(QStringLiteral("Coche_voix"));
    Choix_debit = choix(this, QStringLiteral("Choix_débit"), {etat.libelle(552), etat.libelle(553)});
    Coche_voix_groupe = new QCheckBox(etat.libelle(531), this);
    Coche_voix_groupe->setObjectName(QStringLiteral("Coche_voix_groupe"));

    Apercu = new QScrollArea(this);
    Apercu->setObjectName(QStringLiteral("Aperçu"));
    Apercu->setAccessibleName(etat.libelle(532));
    Apercu->setFocusPolicy(Qt::NoFocus);
    Apercu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Apercu->setFixedSize(twips(7200), twips(2400));

    auto *reglages = new QFormLayout;
    // Each pair is a label key and its control, in the order the rows appear; the voice check box
    // gets an unlabelled row of its own right after the row for key 528.
    const std::pair<int, QWidget *> lignes[] = {{523, Choix_police},    {524, Choix_taille},   {525, Choix_lettres},
                                                {526, Choix_interligne}, {527, Choix_couleurs}, {528, Choix_fond},
                                                {530, Choix_debit}};
    for (const auto &[legende, controle] : lignes) {
        // The label names its box for a screen reader, and Alt and its
        // letter would reach it.
        controle->setAccessibleName(etat.libelle(legende));
        reglages->addRow(etat.libelle(legende), controle);
        if (legende == 528)
            reglages->addRow(QString(), Coche_voix);
    }
    auto *eleves = new QVBoxLayout;
    auto *titre = new QLabel(etat.libelle(522), this);
    titre->setObjectName(QStringLiteral("Etiqu_élèves"));
    titre->setBuddy(Liste_eleves);
    eleves->addWidget(titre);
    eleves->addWidget(Liste_eleves);
    auto *haut = new QHBoxLayout;
    haut->addLayout(eleves);
    haut->addLayout(reglages);
    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    boutons->setObjectName(QStringLiteral("boutons"));
    auto *page = new QVBoxLayout(this);
    page->addLayout(haut);
    auto *etiqu_apercu = new QLabel(etat.libelle(532), this);
    etiqu_apercu->setObjectName(QStringLiteral("Etiqu_aperçu"));
    page->addWidget(etiqu_apercu);
    page->addWidget(Apercu);
    page->addWidget(Coche_voix_groupe);
    page->addWidget(boutons);
    page->setSizeConstraint(QLayout::SetFixedSize);

    // The profiles are read once, when the window opens, and every later edit goes to this copy
    // until enregistrer writes it.
    changements_.valeurs = attendre_partage(etat, parent, [chemin = fichier_profils(etat, etat.num_groupe)] {
        return lire_profils(chemin);
    });
    // A checked box means the group's voice is cut, the reverse of voix_groupe; the toggled
    // handler below keeps that inversion. The box is set before its signal is connected, so
    // loading it does not mark voix_groupe_change.
    Coche_voix_groupe->setChecked(!changements_.valeurs.voix_groupe);

    connect(Liste_eleves, &QListWidget::currentRowChanged, this, &profils_lecture::choisir_eleve);
    for (QComboBox *c : {Choix_police, Choix_taille, Choix_lettres, Choix_interligne, Choix_couleurs, Choix_fond,
                         Choix_debit})
        connect(c, &QComboBox::currentIndexChanged, this, &profils_lecture::changer_profil);
    connect(Coche_voix, &QCheckBox::toggled, this, &profils_lecture::changer_profil);
    connect(Coche_voix_groupe, &QCheckBox::toggled, this, [this](bool coupee) {
        changements_.valeurs.voix_groupe = !coupee;
        changements_.voix_groupe_change = true;
    });
    // OK closes the window only when the file was written; otherwise the window stays open with
    // its edits.
    connect(boutons, &QDialogButtonBox::accepted, this, [this] {
        if (enregistrer())
            accept();
    });
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Selecting row 0 emits currentRowChanged, which calls choisir_eleve. With no pupils nothing
    // would emit, so it is called directly: the controls are then disabled and the preview shows
    // the default profile.
    if (Liste_eleves->count() > 0)
        Liste_eleves->setCurrentRow(0);
    else
        choisir_eleve();
    Liste_eleves->setFocus();
}

int profils_lecture::eleve_choisi() const
{
    const QListWidgetItem *i = Liste_eleves->currentItem();
    // Gives -1 when no row is current, otherwise the pupil's slot number, not the row.
    return i ? i->data(Qt::UserRole).toInt() : -1;
}

void profils_lecture::choisir_eleve()
{
    const int k = eleve_choisi();
    // A pupil with no stored profile is shown with the ProfilLecture defaults.
    const ProfilLecture p = k >= 0 ? changements_.valeurs.eleves[size_t(k)].value_or(ProfilLecture{}) : ProfilLecture{};
    const QList<QWidget *> controles{Choix_police, Choix_taille,   Choix_lettres, Choix_interligne,
                                     Choix_couleurs, Choix_fond, Choix_debit,   Coche_voix};
    for (QWidget *w : controles) {
        // Signals are blocked while the controls are set. Otherwise each setCurrentIndex would
        // call changer_profil, which would store a half-updated profile and mark the pupil as
        // changed just because it was selected.
        w->blockSignals(true);
        w->setEnabled(k >= 0);
    }
    Choix_police->setCurrentIndex(int(p.police));
    Choix_taille->setCurrentIndex(rang(kTaillesProfil, p.taille));
    Choix_lettres->setCurrentIndex(rang(kLettresProfil, p.lettres));
    Choix_interligne->setCurrentIndex(rang(kInterlignesProfil, p.interligne));
    Choix_couleurs->setCurrentIndex(int(p.couleurs));
    Choix_fond->setCurrentIndex(int(p.fond));
    Coche_voix->setChecked(p.voix);
    Choix_debit->setCurrentIndex(int(p.debit));
    for (QWidget *w : controles)
        w->blockSignals(false);
    montrer_apercu();
}

void profils_lecture::changer_profil()
{
    const int k = eleve_choisi();
    if (k < 0)
        return;
    ProfilLecture p;
    p.police = PoliceProfil(Choix_police->currentIndex());
    // The combo indexes are mapped back through the same arrays that rang searched, so the index
    // and the value stay paired.
    p.taille = kTaillesProfil[size_t(Choix_taille->currentIndex())];
    p.lettres = kLettresProfil[size_t(Choix_lettres->currentIndex())];
    p.interligne = kInterlignesProfil[size_t(Choix_interligne->currentIndex())];
    p.couleurs = CouleursProfil(Choix_couleurs->currentIndex());
    p.fond = FondProfil(Choix_fond->currentIndex());
    p.voix = Coche_voix->isChecked();
    p.debit = DebitLecture(Choix_debit->currentIndex());
    // A profile equal to the defaults is stored as no profile at all. The change flag is still
    // set, so a return to the defaults is written too.
    changements_.valeurs.eleves[size_t(k)] = p.par_defaut() ? std::nullopt : std::optional(p);
    changements_.changes[size_t(k)] = true;
    montrer_apercu();
}

void profils_lecture::montrer_apercu()
{
    const int k = eleve_choisi();
    const ProfilLecture p = k >= 0 ? changements_.valeurs.eleves[size_t(k)].value_or(ProfilLecture{}) : ProfilLecture{};
    // The sample in the size the exercises are usually written in.
    auto *t = new TexteProfil(p, windowsFont(QStringLiteral("Arial"), 12), coupeur_francais(), Apercu);
    const QString exemple = etat_.libelle(533);
    // The sample text marks its gap between '<' and '>'. The gap is as wide as the text between
    // those marks, and its height is at least 240 twips, that is one sixth of an inch.
    const qsizetype debut = exemple.indexOf(u'<'), fin = exemple.indexOf(u'>');
    const QFontMetrics fm(t->font());
    const int largeur_trou = pixelsToTwips(fm.horizontalAdvance(exemple.mid(debut + 1, fin - debut - 1)));
    const int hauteur = qMax(240, pixelsToTwips(fm.height()));
    // The horizontal bar is always off, so the text is laid out within the viewport's width minus
    // the vertical bar's width.
    const int barre = pixelsToTwips(Apercu->verticalScrollBar()->sizeHint().width());
    const Disposition d = t->disposer(exemple, pixelsToTwips(Apercu->width()) - barre, largeur_trou, hauteur);
    for (const QPoint &place : d.trous) {
        // Each gap position returned by disposer gets a child line edit. It is frameless,
        // read-only and unfocusable, so it only shows where a pupil would type.
        auto *trou = new QLineEdit(t);
        trou->setObjectName(QStringLiteral("trou_aperçu"));
        trou->setAccessibleName(etat_.libelle(555));
        trou->setFrame(false);
        trou->setReadOnly(true);
        trou->setFocusPolicy(Qt::NoFocus);
        trou->setGeometry(twipsRect(place.x(), place.y(), largeur_trou, hauteur));
        setBackgroundColor(trou, Qt::white);
    }
    Apercu->setWidget(t); // the previous sample goes
    // The viewport takes the background colour of the profile's fond.
    setBackgroundColor(Apercu->viewport(), QColor::fromRgb(QRgb(couleur_fond(p.fond))));
}

bool profils_lecture::enregistrer()
{
    Echec pourquoi = Echec::Aucun;
    const QString chemin = fichier_profils(etat_, etat_.num_groupe);
    // The worker gets a copy of changements_ rather than a reference to the window's, and pourquoi
    // receives the reason when ecrire_profils fails.
    if (attendre_partage(etat_, this, [chemin, c = changements_, &pourquoi] { return ecrire_profils(chemin, c, &pourquoi); }))
        return true;
    // The failure is reported with the path and the reason, and false keeps the window open.
    signaler_non_enregistres(etat_, this, {chemin}, etat_.libelle(521), pourquoi);
    return false;
}

} // namespace velm

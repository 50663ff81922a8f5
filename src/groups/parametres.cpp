// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/parametres.h"

#include "editor/editeur.h"
#include "exercise/echange_ui.h"
#include "exercise/feuille_ui.h"
#include "foundation/attente_ui.h"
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
#include "groups/impression.h"
#include "groups/profils_ui.h"
#include "groups/reglages.h"
#include "platform/lines.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QItemSelection>
#include <QLineEdit>
#include <QListView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include <algorithm>

namespace velm {
namespace {

constexpr quint32 kGris = 0x00C0C0C0;
constexpr quint32 kMarine = 0x00800000;

// Font names are plain ASCII literals, read as Latin-1 and sized through windowsFont.
QFont police(const char *nom, double points, bool gras = false)
{
    return windowsFont(QString::fromLatin1(nom), points, gras);
}

QLabel *etiquette(QWidget *parent, const QString &nom, const QString &texte, QRect place,
                  Qt::Alignment alignement = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(texte, parent);
    l->setObjectName(nom);
    l->setGeometry(place);
    l->setAlignment(alignement);
    return l;
}

// Takes its accessible name from the caption label, so that label must already hold its text when
// this runs; the constructor makes each caption before its box.
QCheckBox *coche(QWidget *parent, const QString &nom, int x, int y, QLabel *legende)
{
    auto *c = new QCheckBox(parent);
    c->setObjectName(nom);
    // The box alone: its caption is a label of its own.
    c->setGeometry(twipsRect(x, y, 240, 240));
    // Below scale 1 the style's mark would keep its size: it shrinks with
    // the box.
    if (displayScale() < 1) {
        c->setFont(police("MS Sans Serif", 8.25));
        // %1 is filled twice, giving a square indicator two pixels smaller than the box's height.
        c->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(c->height() - 2));
    }
    c->setAccessibleName(legende->text());
    legende->setBuddy(c); // a click on the caption ticks the box
    return c;
}

// A current row that is not selected shows the keyboard's place with a
// dotted outline, never with the selection's tint: only what the commands
// act on looks selected.
class LignesChoisies final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // When a row has the keyboard focus but is not selected, the focus flag is cleared before the
    // base painting so the style draws neither its focus look nor any tint, then a one-pixel
    // dotted rectangle in the text colour is drawn over the row.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        const bool repere = o.state.testFlag(QStyle::State_HasFocus) && !o.state.testFlag(QStyle::State_Selected);
        if (repere)
            o.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(p, o, index);
        if (repere) {
            p->save();
            p->setPen(QPen(o.palette.color(QPalette::Text), 1, Qt::DotLine));
            // The rectangle is shrunk by one pixel on the right and bottom so its edges stay
            // inside the row.
            p->drawRect(o.rect.adjusted(0, 0, -1, -1));
            p->restore();
        }
    }
};

// Entries read aloud without their padding.
class ModeleEntrees final : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    // Only the accessible text is rewritten, through entree_parlee on the displayed line; the
    // display and every other role come from the base model unchanged.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::AccessibleTextRole)
            return entree_parlee(QStringListModel::data(index, Qt::DisplayRole).toString());
        return QStringListModel::data(index, role);
    }
};

QListView *liste(QWidget *parent, const QString &nom, int y)
{
    auto *l = new QListView(parent);
    l->setObjectName(nom);
    // The window keeps the entries in order and hands the lists whole: a
    // move of a thousand entries is one reset, not a thousand rows.
    l->setModel(new ModeleEntrees(l));
    l->setItemDelegate(new LignesChoisies(l));
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The lists are 1710 twips high; the source list at y 660 and the retained list at y 3150 are
    // the ends that the constructor's joining lines run to.
    l->setGeometry(twipsRect(300, y, 7935, 1710));
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setUniformItemSizes(true); // one line each: no measuring of every entry
    l->setFont(police("Courier New", 8.25));
    setBackgroundColor(l, bgrColor(kGris));
    setTextColor(l, bgrColor(kMarine));
    return l;
}

void montrer(QListView *l, const QList<Entree> &entrees)
{
    // The cast relies on every list made by liste() carrying a ModeleEntrees, itself a
    // QStringListModel; setStringList replaces all rows at once.
    static_cast<QStringListModel *>(l->model())->setStringList(lignes(entrees));
}

// The rows selected in a list, ascending.
QList<qsizetype> rangs_choisis(const QListView *l)
{
    // From the ranges: selectedRows() compares every row with every other.
    QList<qsizetype> rangs;
    // A selection may hold overlapping ranges, so rows are gathered range by range, then sorted
    // and made unique: ranges 2–4 and 3–5 give 2, 3, 4, 5.
    for (const QItemSelectionRange &r : l->selectionModel()->selection()) {
        for (int i = r.top(); i <= r.bottom(); ++i)
            rangs.append(i);
    }
    std::sort(rangs.begin(), rangs.end());
    rangs.erase(std::unique(rangs.begin(), rangs.end()), rangs.end());
    return rangs;
}

} // namespace

// The widgets are placed first, then the signals are connected, then the files are read in a fixed
// order: the settings, the retained list, and only then the source list, which is built from the
// retained lines, with the counts shown from both last.
parametres::parametres(EtatPartage &etat, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), etat_(etat)
{
    setObjectName(QStringLiteral("paramètres"));
    setWindowTitle(etat.libelle(240));
    setFixedSize(twips(8580), twips(6630));
    setFont(police("MS Sans Serif", 8.25, true));
    setBackgroundColor(this, bgrColor(kGris));
    setTextColor(this, QColor(Qt::black));

    // The top row of label buttons.
    Btn_imprimer = new LabelBouton(this, QStringLiteral("Btn_imprimer"), etat.libelle(24), police("Arial", 8.25),
                                   twipsRect(300, 180, 1875, 315));
    Btn_ImprimerSelection = new LabelBouton(this, QStringLiteral("Btn_ImprimerSélection"), etat.libelle(23),
                                            police("Arial", 8.25), twipsRect(2340, 180, 1875, 315));
    btn_effacer = new LabelBouton(this, QStringLiteral("btn_effacer"), etat.libelle(19), police("Arial", 8.25),
                                  twipsRect(4380, 180, 1395, 315));
    btn_nouveau = new LabelBouton(this, QStringLiteral("btn_nouveau"), etat.libelle(336),
                                  police("MS Sans Serif", 8.25), twipsRect(5940, 180, 1395, 315));
    btn_ok = new LabelBouton(this, QStringLiteral("btn_ok"), QStringLiteral("x"), police("Arial", 12),
                             twipsRect(7800, 150, 435, 315));
    // The close button shows only an "x", so screen readers get caption 245 instead.
    btn_ok->setAccessibleName(etat.libelle(245));

    Liste_source = liste(this, QStringLiteral("Liste_source"), 660);
    Liste_source->setAccessibleName(etat.libelle(250));

    Etiqu_NomGroupe = etiquette(this, QStringLiteral("Etiqu_NomGroupe"), etat.libelle(242),
                                twipsRect(360, 2490, 2535, 195), Qt::AlignCenter);
    Saisie_NomGroupe = new QLineEdit(this);
    Saisie_NomGroupe->setObjectName(QStringLiteral("Saisie_NomGroupe"));
    Saisie_NomGroupe->setGeometry(twipsRect(420, 2730, 2415, 285));
    // Both text boxes take the Windows-1252 validator, so what is typed can be written to the
    // files without any character being replaced.
    Saisie_NomGroupe->setValidator(new ValidateurCp1252(Saisie_NomGroupe));
    setTextColor(Saisie_NomGroupe, bgrColor(kMarine));
    Saisie_NomGroupe->setAccessibleName(etat.libelle(242));

    const Qt::Alignment droite = Qt::AlignRight | Qt::AlignVCenter;
    etiqu_source = etiquette(this, QStringLiteral("etiqu_source"), {}, twipsRect(3000, 2490, 3375, 255), droite);
    Etiqu_retenus = etiquette(this, QStringLiteral("Etiqu_retenus"), {}, twipsRect(3000, 2790, 3375, 255), droite);
    for (QLabel *l : {etiqu_source, Etiqu_retenus})
        l->setFont(police("MS Sans Serif", 9.75, true));
    Etiquette1 = etiquette(this, QStringLiteral("Etiquette1"), wingdingsGlyph(200), twipsRect(6420, 2370, 375, 315),
                           Qt::AlignCenter);
    Etiquette2 = etiquette(this, QStringLiteral("Etiquette2"), wingdingsGlyph(202), twipsRect(6420, 2790, 375, 315),
                           Qt::AlignCenter);
    for (QLabel *l : {Etiquette1, Etiquette2}) {
        l->setFont(police("Wingdings", 18, true));
        // The arrow glyphs let mouse clicks pass through to what lies under them.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    btn_ajouter = new LabelBouton(this, QStringLiteral("btn_ajouter"), wingdingsGlyph(242), police("Wingdings", 18),
                                  twipsRect(7080, 2580, 315, 375));
    btn_retirer = new LabelBouton(this, QStringLiteral("btn_retirer"), wingdingsGlyph(241), police("Wingdings", 18),
                                  twipsRect(7680, 2580, 315, 375));
    btn_ajouter->setAccessibleName(etat.libelle(265));
    btn_retirer->setAccessibleName(etat.libelle(266));

    Liste_retenus = liste(this, QStringLiteral("Liste_retenus"), 3150);
    Liste_retenus->setAccessibleName(etat.libelle(251));
    Btn_feuille = new LabelBouton(this, QStringLiteral("Btn_feuille"), etat.libelle(450), police("Arial", 8.25),
                                twipsRect(300, 4935, 1815, 285));

    Etiqu_cocheImpression = etiquette(this, QStringLiteral("Etiqu_cocheImpression"), etat.libelle(267),
                                      twipsRect(2460, 4980, 3795, 195));
    Btn_profils = new LabelBouton(this, QStringLiteral("Btn_profils"), etat.libelle(520), police("Arial", 8.25),
                                  twipsRect(6420, 4935, 1815, 285));
    Btn_exporter = new LabelBouton(this, QStringLiteral("Btn_exporter"), etat.libelle(640), police("Arial", 8.25),
                                   twipsRect(300, 5640, 1815, 285));
    Coche_impression = coche(this, QStringLiteral("Coche_impression"), 2220, 4980, Etiqu_cocheImpression);

    saisie_motPasse = new QLineEdit(this);
    saisie_motPasse->setObjectName(QStringLiteral("saisie_motPasse"));
    saisie_motPasse->setGeometry(twipsRect(300, 5280, 1455, 315));
    // Twenty characters unless a longer stored password raises the limit in lire_parametres.
    saisie_motPasse->setMaxLength(20);
    saisie_motPasse->setValidator(new ValidateurCp1252(saisie_motPasse));
    // Readable while the teacher types it, hidden from the class otherwise.
    saisie_motPasse->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    setBackgroundColor(saisie_motPasse, Qt::white);
    setTextColor(saisie_motPasse, bgrColor(0x00FF0000));
    saisie_motPasse->setAccessibleName(etat.libelle(258));
    etiqu_motPasse = etiquette(this, QStringLiteral("etiqu_motPasse"), wingdingsGlyph(239),
                               twipsRect(1800, 5220, 375, 315), Qt::AlignCenter);
    etiqu_motPasse->setFont(police("Wingdings", 13.5));

    Etiqu_Coche_MotPasse = etiquette(this, QStringLiteral("Etiqu_Coche_MotPasse"), etat.libelle(258),
                                     twipsRect(2460, 5310, 3795, 195));
    Coche_motPasse = coche(this, QStringLiteral("Coche_motPasse"), 2220, 5280, Etiqu_Coche_MotPasse);
    Etiqu_Coche_Son = etiquette(this, QStringLiteral("Etiqu_Coche_Son"), etat.libelle(257),
                                twipsRect(6660, 5310, 1515, 195));
    Coche_son = coche(this, QStringLiteral("Coche_son"), 6420, 5280, Etiqu_Coche_Son);
    Etiqu_Coche_MotPasseEleve = etiquette(this, QStringLiteral("Etiqu_Coche_MotPasseElève"), etat.libelle(261),
                                          twipsRect(2460, 5640, 5715, 195));
    Coche_MotPasseEleve = coche(this, QStringLiteral("Coche_MotPasseElève"), 2220, 5580, Etiqu_Coche_MotPasseEleve);

    for (QWidget *w : std::initializer_list<QWidget *>{Coche_impression, Coche_motPasse, Coche_son, Coche_MotPasseEleve,
                                                       Etiqu_cocheImpression, Etiqu_Coche_MotPasse, Etiqu_Coche_Son,
                                                       Etiqu_Coche_MotPasseEleve, Etiqu_NomGroupe, etiqu_source,
                                                       Etiqu_retenus, Etiquette1, Etiquette2, etiqu_motPasse})
        setBackgroundColor(w, bgrColor(kGris));
    // Only the labels react to the mouse: a click on one ticks its box.
    for (QLabel *l : {Etiqu_cocheImpression, Etiqu_Coche_MotPasse, Etiqu_Coche_Son, Etiqu_Coche_MotPasseEleve}) {
        l->setCursor(Qt::PointingHandCursor);
        // eventFilter turns a left-button release on one of these four labels into a click on its
        // box.
        l->installEventFilter(this);
    }

    // One line of hints at the bottom of the window, not wrapped, fed by the Conseils object made
    // below.
    Etiqu_conseil = Conseils::ligne(this, {60, 5940, 8415, 255}, police("MS Sans Serif", 8.25, true),
                                    bgrColor(0x00000080));
    Etiqu_conseil->setWordWrap(false);

    // Frames round the top buttons, the arrows and the name box, and the
    // short lines that join them to the lists.
    struct Cadre {
        const char *nom;
        int x, y, largeur, hauteur;
    };
    // Frames 0 to 4 take the places of the five top buttons (the fifth a little taller than
    // btn_ok), 5 and 6 sit round the two arrow buttons, 7 round the group name box, and 8 to 10
    // round the three lower buttons.
    static constexpr Cadre kCadres[] = {
        {"Forme1", 300, 180, 1875, 315},  {"Forme2", 2340, 180, 1875, 315}, {"Forme3", 4380, 180, 1395, 315},
        {"Forme4", 5940, 180, 1395, 315}, {"Forme5", 7800, 120, 435, 375},  {"Forme6", 7020, 2520, 435, 495},
        {"Forme7", 7620, 2520, 435, 495}, {"Forme8", 300, 2430, 2655, 660}, {"Forme9", 300, 4935, 1815, 285},
        {"Forme10", 6420, 4935, 1815, 285},
        {"Forme11", 300, 5640, 1815, 285},
    };
    for (const Cadre &c : kCadres)
        new Forme(this, QString::fromLatin1(c.nom), c.x, c.y, c.largeur, c.hauteur);
    int n = 0;
    // n numbers the lines Ligne1 to Ligne14 in the order they are made: two per top frame, then
    // two per arrow frame.
    const auto ligne = [this, &n](int x, int y1, int y2) {
        new Ligne(this, QStringLiteral("Ligne%1").arg(++n), x, y1, x, y2);
    };
    for (int i = 0; i < 5; ++i) {
        const Cadre &c = kCadres[i];
        // Two lines per top frame, at a quarter and three quarters of its width, from its bottom
        // to the top of the source list: Forme1 at x 300, width 1875, gives 1875 / 4 = 468 and
        // lines at x 768 and 1707 running from y 495 to 660.
        ligne(c.x + c.largeur / 4, c.y + c.hauteur, 660);
        ligne(c.x + c.largeur - c.largeur / 4, c.y + c.hauteur, 660);
    }
    for (int i : {5, 6}) {
        const Cadre &c = kCadres[i];
        // Each arrow frame is joined above to the source list's bottom, 660 + 1710 = 2370, and
        // below to the retained list's top at 3150: Forme6 gives x 7020 + 217 = 7237, from 2370 to
        // 2520 and from 3015 to 3150.
        ligne(c.x + c.largeur / 2, 660 + 1710, c.y);
        ligne(c.x + c.largeur / 2, c.y + c.hauteur, 3150);
    }

    // Each widget is paired with the caption number of its hint; the window itself has 0. The
    // password and option hints hang on the caption labels, not on the boxes.
    new Conseils(Etiqu_conseil, etat,
                 {{this, 0},
                  {Liste_source, 259},
                  {Liste_retenus, 260},
                  {Etiqu_Coche_MotPasse, 262},
                  {Etiqu_Coche_MotPasseEleve, 263},
                  {Etiqu_Coche_Son, 264},
                  {btn_ajouter, 265},
                  {btn_retirer, 266},
                  {Etiqu_cocheImpression, 268},
                  {btn_nouveau, 270},
                  {Btn_imprimer, 271},
                  {Btn_ImprimerSelection, 272},
                  {Btn_feuille, 465},
                  {Btn_profils, 554},
                  {Btn_exporter, 649},
                  {Etiqu_NomGroupe, 243},
                  {btn_ok, 245},
                  {btn_effacer, 344}});

    // Initial state of the options and password controls.
    Coche_impression->setChecked(true);
    Coche_son->setChecked(true);
    // Hides the password controls until lire_parametres finds a protected group.
    cocher_mot_passe(false);

    // clicked is emitted for user clicks and for QAbstractButton::click, not for setChecked, so
    // the setChecked call in cocher_mot_passe does not trigger it again.
    connect(Coche_motPasse, &QCheckBox::clicked, this, &parametres::cocher_mot_passe);
    connect(btn_ajouter, &LabelBouton::clicked, this, &parametres::ajouter);
    connect(btn_retirer, &LabelBouton::clicked, this, &parametres::retirer);
    connect(btn_nouveau, &LabelBouton::clicked, this, &parametres::nouveau);
    connect(btn_effacer, &LabelBouton::clicked, this, &parametres::effacer);
    Btn_imprimer->poser_condition([this] { return !source_.isEmpty(); });
    connect(Btn_imprimer, &LabelBouton::clicked, this, &parametres::imprimer);
    connect(Btn_ImprimerSelection, &LabelBouton::clicked, this, &parametres::imprimer_selection);
    connect(Btn_feuille, &LabelBouton::clicked, this, &parametres::imprimer_feuille);
    connect(Btn_profils, &LabelBouton::clicked, this, [this] { profils_lecture(etat_, this).exec(); });
    connect(Btn_exporter, &LabelBouton::clicked, this, &parametres::exporter);
    connect(btn_ok, &LabelBouton::clicked, this, &parametres::valider);
    // A double click on the source list opens the editor to change the exercise, and one on the
    // retained list opens it read-only; value() gives a default entry for a row out of range.
    connect(Liste_source, &QListView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            modifier(source_.value(i.row()));
    });
    connect(Liste_retenus, &QListView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            consulter(retenus_.value(i.row()));
    });

    Liste_source->installEventFilter(this);
    Liste_retenus->installEventFilter(this);
    centrer_sur_ecran(this, 0.7);
    lire_parametres();
    lire_retenus();
    remplir_source();
    compter_listes();
}

bool parametres::eventFilter(QObject *watched, QEvent *event)
{
    // Return on an entry does what a double click does.
    if (event->type() == QEvent::KeyPress && (watched == Liste_source || watched == Liste_retenus)) {
        const int touche = static_cast<QKeyEvent *>(event)->key();
        const QModelIndex i = static_cast<QListView *>(watched)->currentIndex();
        if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && i.isValid()) {
            if (watched == Liste_source)
                modifier(source_.value(i.row()));
            else
                consulter(retenus_.value(i.row()));
            // Returning true consumes the key, so the list does not also act on it.
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Each caption label maps to its box; any other watched object gives null and falls
        // through to the base filter.
        QCheckBox *c = watched == Etiqu_cocheImpression       ? Coche_impression
                       : watched == Etiqu_Coche_MotPasse      ? Coche_motPasse
                       : watched == Etiqu_Coche_Son           ? Coche_son
                       : watched == Etiqu_Coche_MotPasseEleve ? Coche_MotPasseEleve
                                                              : nullptr;
        if (c) {
            // click() toggles the box and emits clicked, so a click on the password caption also
            // runs cocher_mot_passe.
            c->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void parametres::cocher_mot_passe(bool coche)
{
    // Called with the box's new state after a click, and directly from the constructor and
    // lire_parametres; clearing it always clears the pupil password option too.
    Coche_motPasse->setChecked(coche);
    if (!coche)
        Coche_MotPasseEleve->setChecked(false);
    // The password stays in the hidden box but is not written while clear.
    for (QWidget *w : std::initializer_list<QWidget *>{etiqu_motPasse, saisie_motPasse, Coche_MotPasseEleve,
                                                       Etiqu_Coche_MotPasseEleve})
        w->setVisible(coche);
}

// ---- The files ----

void parametres::lire_parametres()
{
    // The default name goes in first so that it remains when the settings cannot be read.
    Saisie_NomGroupe->setText(nom_groupe_defaut(etat_, etat_.num_groupe));
    // The file name is computed now and captured by value for the read done inside
    // attendre_partage.
    const std::optional<ParametresGroupe> p = attendre_partage(
        etat_, this, [f = fichier_parametres(etat_, etat_.num_groupe)] { return lire_parametres_groupe(f); });
    if (!p)
        return;
    if (!sans_espaces(p->nom).isEmpty())
        Saisie_NomGroupe->setText(p->nom);
    if (p->protege) {
        // A longer password written by hand passes through the box whole.
        saisie_motPasse->setMaxLength(qMax(20, int(p->mot_passe.size())));
        saisie_motPasse->setText(p->mot_passe);
        cocher_mot_passe(true);
        Coche_MotPasseEleve->setChecked(p->mots_passe_eleves);
    } else {
        saisie_motPasse->clear();
        cocher_mot_passe(false);
    }
}

bool parametres::ecrire_parametres()
{
    // The values are gathered into p before the call and captured by value, so the write uses what
    // the controls held when OK was pressed.
    const ParametresGroupe p{Saisie_NomGroupe->text(), Coche_motPasse->isChecked(), saisie_motPasse->text(),
                             Coche_MotPasseEleve->isChecked()};
    return attendre_partage(etat_, this,
                            [&etat = std::as_const(etat_), p] { return ecrire_parametres_groupe(etat, etat.num_groupe, p); });
}

void parametres::lire_retenus()
{
    const std::optional<ListeExercices> l = attendre_partage(etat_, this, [&etat = std::as_const(etat_)] {
        return lire_liste_exercices(etat, fichier_liste_exercices(etat, etat.num_groupe));
    });
    if (!l)
        return;
    // A readable file sets the sound and log options both in the shared state and in the boxes,
    // replacing the constructor's ticks; an unreadable one leaves the list and boxes as they were.
    etat_.option_son = l->options.son;
    etat_.option_journal = l->options.journal;
    Coche_son->setChecked(etat_.option_son != 0);
    Coche_impression->setChecked(etat_.option_journal != 0);
    retenus_.clear();
    for (const QString &ligne : l->entrees)
        retenus_.append(entree_lue(ligne));
    trier_entrees(retenus_);
    montrer(Liste_retenus, retenus_);
}

bool parametres::ecrire_retenus()
{
    const Options o{Coche_son->isChecked() ? 1 : 0, Coche_impression->isChecked() ? 1 : 0};
    // The entry lines are taken by value at the time of the call, with each box written as 1 or 0.
    return attendre_partage(etat_, this, [&etat = std::as_const(etat_), o, entrees = lignes(retenus_)] {
        return ecrire_liste_exercices(etat, etat.num_groupe, o, entrees);
    });
}

void parametres::remplir_source()
{
    Sablier sablier;
    // The list is emptied before the slow rebuild so stale entries are not shown in the meantime.
    montrer(Liste_source, {});
    // velm:: selects the free function that builds the source entries from the retained lines, not
    // this member.
    source_ = velm::remplir_source(etat_, lignes(retenus_));
    trier_entrees(source_);
    montrer(Liste_source, source_);
}

void parametres::compter_listes()
{
    // Each caption gets its count in brackets, such as caption 250 followed by " (12)".
    etiqu_source->setText(etat_.libelle(250) + QStringLiteral(" (") + QString::number(source_.size()) + u')');
    Etiqu_retenus->setText(etat_.libelle(251) + QStringLiteral(" (") + QString::number(retenus_.size()) + u')');
}

// ---- Commands ----

void parametres::deplacer(QListView *de_liste, QList<Entree> &de, QListView *vers_liste, QList<Entree> &vers)
{
    // Events are processed before the selection is read and again after the lists are redrawn.
    QCoreApplication::processEvents();
    const QList<qsizetype> rangs = rangs_choisis(de_liste);
    if (!rangs.isEmpty()) {
        // Rows come ascending and without repeats from rangs_choisis; the counts are redone even
        // when nothing was selected.
        deplacer_entrees(de, rangs, vers);
        montrer(de_liste, de);
        montrer(vers_liste, vers);
    }
    compter_listes();
    QCoreApplication::processEvents();
}

void parametres::ajouter()
{
    deplacer(Liste_source, source_, Liste_retenus, retenus_);
}

void parametres::retirer()
{
    deplacer(Liste_retenus, retenus_, Liste_source, source_);
}

void parametres::recharger(bool relire_retenus)
{
    // When the retained list was written, it is read back; otherwise the window's own list is kept
    // and only the source list is rebuilt from it.
    if (relire_retenus)
        lire_retenus();
    remplir_source();
    compter_listes();
}

bool parametres::ecrire_retenus_ou_signaler()
{
    // Written before the editor, so the moves made so far survive the
    // reload; when they cannot be, the window keeps its own list instead.
    if (ecrire_retenus())
        return true;
    // The failed file is named in the warning; the caller then reloads without reading the
    // retained list back.
    signaler_non_enregistres(etat_, this, {fichier_liste_exercices(etat_, etat_.num_groupe)}, etat_.libelle(240));
    return false;
}

void parametres::modifier(const Entree &entree)
{
    const std::optional<QString> fichier = fichier_de_l_entree(etat_, entree);
    if (!fichier)
        return;
    // Runs modally; the retained list is written only after the editor closes, and then both lists
    // are rebuilt.
    Editeur(etat_, ModeEditeur::Modifier, *fichier, this).exec();
    recharger(ecrire_retenus_ou_signaler());
}

void parametres::consulter(const Entree &entree)
{
    // Read-only viewing changes no file, so nothing is reloaded.
    if (const std::optional<QString> fichier = fichier_de_l_entree(etat_, entree))
        Editeur(etat_, ModeEditeur::Consulter, *fichier, this).exec();
}

void parametres::nouveau()
{
    QCoreApplication::processEvents();
    // Unlike modifier, the write comes before the editor opens; its result decides, after the
    // editor closes, whether the retained list is read back.
    const bool ecrite = ecrire_retenus_ou_signaler();
    Editeur(etat_, ModeEditeur::Nouveau, {}, this).exec();
    recharger(ecrite);
    QCoreApplication::processEvents();
}

QList<Entree> parametres::selection_source() const
{
    // Maps the selected source rows, in ascending order, to their entries.
    QList<Entree> entrees;
    for (qsizetype i : rangs_choisis(Liste_source))
        entrees.append(source_[i]);
    return entrees;
}

void parametres::effacer()
{
    QCoreApplication::processEvents();
    // Anything but Yes, including No, Cancel or closing the box, deletes nothing.
    if (message(this, etat_.libelle(345), etat_.libelle(240), Icone::Avertissement,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
        != QMessageBox::Yes)
        return;
    for (const Entree &e : selection_source()) {
        // Entries with no file are skipped without a message.
        const std::optional<QString> fichier = fichier_de_l_entree(etat_, e);
        if (!fichier)
            continue;
        const bool supprime = attendre_partage(etat_, this, [fichier = *fichier] {
            const int etat = etat_fichier(fichier);
            // A file gone meanwhile needs nothing more.
            return etat == 2 || (etat != -1 && supprimer_fichier(fichier));
        });
        // Each file that could not be removed gets its own error naming its path; the loop goes on
        // with the rest.
        if (!supprime)
            message(this, etat_.libelle(346) + QStringLiteral(" - ") + *fichier, etat_.libelle(240), Icone::Erreur);
    }
    // The source list is rebuilt from disk whether or not every deletion worked.
    remplir_source();
    compter_listes();
    QCoreApplication::processEvents();
}

bool parametres::ecrire_rapport(const QByteArray &octets)
{
    return ouvrir_rapport(etat_, QString::fromUtf16(kSortieRtf), octets, this, etat_.libelle(240));
}

void parametres::imprimer()
{
    // Nothing is printed for an empty source list.
    if (source_.isEmpty())
        return;
    QCoreApplication::processEvents();
    ecrire_rapport(rtf_liste(etat_, lignes(source_)));
    QCoreApplication::processEvents();
}

void parametres::imprimer_selection()
{
    QCoreApplication::processEvents();
    // Only the source list's selection is printed; with none selected, caption 317 is shown.
    if (!selection_presente(*Liste_source)) {
        message(this, etat_.libelle(317), etat_.libelle(240), Icone::Information);
        return;
    }
    QByteArray octets;
    {
        // The Sablier lives only while the RTF is built, ending before the report is handed on.
        Sablier sablier;
        octets = rtf_selection(etat_, selection_source());
    }
    ecrire_rapport(octets);
}

QList<Entree> parametres::entrees_choisies() const
{
    // Selected retained entries come first, then selected source entries; with no selection in
    // either list, all retained entries are used, and an empty result means both are empty.
    QList<Entree> entrees;
    for (qsizetype i : rangs_choisis(Liste_retenus))
        entrees.append(retenus_[i]);
    entrees += selection_source();
    return entrees.isEmpty() ? retenus_ : entrees;
}

void parametres::imprimer_feuille()
{
    QCoreApplication::processEvents();
    const QList<Entree> entrees = entrees_choisies();
    if (entrees.isEmpty()) {
        message(this, etat_.libelle(317), etat_.libelle(240), Icone::Information);
        return;
    }
    QList<Exercice> exercices;
    for (const Entree &e : std::as_const(entrees)) {
        const std::optional<QString> fichier = fichier_de_l_entree(etat_, e);
        const std::optional<Exercice> exercice =
            fichier ? attendre_partage(etat_, this, [f = *fichier, libelles = etat_.libelles] { return lire_exercice(f, libelles); })
                    : std::nullopt;
        // A nonzero result is the caption explaining why the exercise is refused; an entry with no
        // file passes nothing to refus_exercice. The first refusal stops the whole print, naming
        // the exercise.
        if (const int refus = refus_exercice(exercice)) {
            message(this, nom_de_l_entree(e.ligne) + kCrLf + etat_.libelle(refus), etat_.libelle(240),
                    Icone::Avertissement);
            return;
        }
        // Dereferenced only once refus_exercice has returned 0.
        exercices.append(*exercice);
    }
    imprimer_feuilles(etat_, exercices, this);
}

void parametres::exporter()
{
    QCoreApplication::processEvents();
    const QList<Entree> entrees = entrees_choisies();
    if (entrees.isEmpty()) {
        message(this, etat_.libelle(317), etat_.libelle(240), Icone::Information);
        return;
    }
    QList<AExporter> exercices;
    for (const Entree &e : entrees) {
        const std::optional<QString> fichier = fichier_de_l_entree(etat_, e);
        const std::optional<QByteArray> contenu =
            fichier ? attendre_partage(etat_, this, [f = *fichier] { return lire_donnees(f, kBorneGrand); })
                    : std::nullopt;
        // The first exercise that cannot be read stops the export with its name and caption 908;
        // nothing is exported.
        if (!contenu) {
            message(this, nom_de_l_entree(e.ligne) + kCrLf + etat_.libelle(908), etat_.libelle(240),
                    Icone::Avertissement);
            return;
        }
        // The writers name and skip what they cannot carry.
        exercices.append({*fichier, lire_exercice_edite(*contenu, false, ExerciceEdite())});
    }
    exporter_exercices(etat_, exercices, this);
}

void parametres::valider()
{
    QStringList echecs;
    // Both files are written even when the first fails, so every failure is listed in one warning;
    // the window closes only when both succeed.
    if (!ecrire_parametres())
        echecs << fichier_parametres(etat_, etat_.num_groupe);
    if (!ecrire_retenus())
        echecs << fichier_liste_exercices(etat_, etat_.num_groupe);
    if (!echecs.isEmpty()) {
        // The window stays, with everything the teacher set.
        signaler_non_enregistres(etat_, this, echecs, etat_.libelle(240));
        return;
    }
    accept();
}

} // namespace velm

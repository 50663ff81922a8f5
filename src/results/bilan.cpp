// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/bilan.h"

#include "exercise/resultats.h"
#include "foundation/attente_ui.h"
#include "foundation/c_fic_ui.h"
#include "foundation/conseils.h"
#include "foundation/etat_partage.h"
#include "foundation/formes.h"
#include "foundation/global_ui.h"
#include "foundation/label_bouton.h"
#include "foundation/messages.h"
#include "platform/palette.h"
#include "platform/twips.h"
#include "results/tri.h"
#include "results/vue_classe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include <algorithm>

namespace velm {
namespace {

constexpr quint32 kMarine = 0x00800000;

// The place and width of each sort button above its column.
constexpr struct {
    // In twips. Every arrow sits at height 660 and is 495 high.
    int x, largeur;
} kTris[7] = {{120, 795}, {1080, 4635}, {5880, 435}, {6420, 435}, {6960, 435}, {7500, 435}, {7980, 375}};

// A result line as a screen reader says it: each field after its heading,
// without the padding and the bars.
QString ligne_parlee(const QString &ligne, const QStringList &colonnes)
{
    // Each field is cut at its kChampsResultat offsets and paired with the heading of the same
    // index. Empty fields are left out, and the loop stops at the shorter of the two lists.
    QStringList dits;
    for (int k = 0; k < int(kChampsResultat.size()) && k < colonnes.size(); ++k) {
        const Champ &c = kChampsResultat[size_t(k)];
        if (const QString champ = ligne.mid(c.debut, c.largeur).trimmed(); !champ.isEmpty())
            dits.append(colonnes[k].trimmed() + u' ' + champ);
    }
    return dits.join(QStringLiteral(", "));
}

} // namespace

// The file path and pupil name are copied now, so later changes to the shared state do not
// redirect this window.
bilan::bilan(EtatPartage &etat, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), etat_(etat),
      fichier_(etat.chemin_bilan + etat.fichier_resultats), nom_(etat.nom_eleve)
{
    setObjectName(QStringLiteral("bilan"));
    setWindowTitle(etat.libelle(313));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    setBackgroundColor(this, windowGround());
    Support_bilan = panneau_plein_ecran(this, QStringLiteral("Support_bilan"), 9195, 5775, 0.75);
    setBackgroundColor(Support_bilan, bgrColor(0x00C0C0C0));

    support_titre = velm::support_titre(this, Support_bilan, etat.libelle(800), 60, 60, Etiqu_titre);

    Etiqu_nom = new QLabel(etat.libelle(313) + QStringLiteral(" : ") + nom_, Support_bilan);
    Etiqu_nom->setObjectName(QStringLiteral("Etiqu_nom"));
    Etiqu_nom->setGeometry(twipsRect(360, 180, 7275, 435));
    Etiqu_nom->setFont(windowsFont(QStringLiteral("Arial"), 18, true));
    setTextColor(Etiqu_nom, Qt::black);

    Forme4 = new Forme(Support_bilan, QStringLiteral("Forme4"), 8580, 240, 435, 375);
    btn_quitter = new LabelBouton(Support_bilan, QStringLiteral("btn_quitter"), QStringLiteral("x"),
                         windowsFont(QStringLiteral("Arial"), 12), twipsRect(8580, 270, 435, 315));
    btn_quitter->setAccessibleName(etat.libelle(323));
    connect(btn_quitter, &LabelBouton::clicked, this, &QDialog::accept);

    const QFont fleches = windowsFont(QStringLiteral("Wingdings"), 13.5);
    // Each arrow is read with the heading of its column.
    colonnes_ = etat.libelle(830).split(u'|');
    for (int k = 0; k < 7; ++k) {
        // The arrow sits at the top, above its column's heading.
        btn_trier[k] =
            new LabelBouton(Support_bilan, QStringLiteral("btn_trier(%1)").arg(k), wingdingsGlyph(242), fleches,
                            twipsRect(kTris[k].x, 660, kTris[k].largeur, 495), Qt::AlignHCenter | Qt::AlignTop);
        btn_trier[k]->setAccessibleName(etat.libelle(315) + QStringLiteral(" : ") + colonnes_.value(k).trimmed());
        // k is captured by value, so each arrow sorts its own column.
        connect(btn_trier[k], &LabelBouton::clicked, this, [this, k] { trier(k); });
    }

    // Starts as text 830 alone; remplir() later appends the line count to it.
    Etiqu_libelle = new QLabel(etat.libelle(830), Support_bilan);
    Etiqu_libelle->setObjectName(QStringLiteral("Etiqu_libellé"));
    Etiqu_libelle->setGeometry(twipsRect(150, 900, 8895, 255));
    Etiqu_libelle->setFrameShape(QFrame::Box);
    Etiqu_libelle->setFont(windowsFont(QStringLiteral("Courier New"), 8.25));
    setTextColor(Etiqu_libelle, bgrColor(kMarine));

    liste_bilan = new QListWidget(Support_bilan);
    liste_bilan->setObjectName(QStringLiteral("liste_bilan"));
    liste_bilan->setGeometry(twipsRect(120, 1140, 8955, 3810));
    // Several lines can be chosen at once, for erasing or copying together.
    liste_bilan->setSelectionMode(QAbstractItemView::ExtendedSelection);
    liste_bilan->setUniformItemSizes(true);
    liste_bilan->setFont(windowsFont(QStringLiteral("Courier New"), 8.25));
    setBackgroundColor(liste_bilan, bgrColor(0x00C0C0C0));
    setTextColor(liste_bilan, bgrColor(kMarine));
    liste_bilan->setAccessibleName(etat.libelle(313));

    const QFont petite = windowsFont(QStringLiteral("MS Sans Serif"), 8.25);
    btn_imprimer = new LabelBouton(Support_bilan, QStringLiteral("btn_imprimer"), etat.libelle(13), petite,
                          twipsRect(180, 5160, 1095, 255));
    btn_effacer = new LabelBouton(Support_bilan, QStringLiteral("btn_effacer"), etat.libelle(19), petite,
                         twipsRect(1440, 5160, 1095, 255));
    Forme1[0] = new Forme(Support_bilan, QStringLiteral("Forme1(0)"), 180, 5160, 1095, 255);
    Forme1[1] = new Forme(Support_bilan, QStringLiteral("Forme1(1)"), 1440, 5160, 1095, 255);
    connect(btn_imprimer, &LabelBouton::clicked, this, &bilan::imprimer);
    connect(btn_effacer, &LabelBouton::clicked, this, &bilan::effacer);

    // Below the buttons, left of the hint line.
    Etiqu_illisibles = new QLabel(Support_bilan);
    Etiqu_illisibles->setObjectName(QStringLiteral("Etiqu_illisibles"));
    Etiqu_illisibles->setGeometry(twipsRect(180, 5475, 2520, 255));
    Etiqu_illisibles->setFont(petite);
    setTextColor(Etiqu_illisibles, bgrColor(0x00000080));

    Etiqu_conseil = Conseils::ligne(Support_bilan, {2760, 5130, 5895, 465}, windowsFont(QStringLiteral("Arial"), 8.25),
                                    bgrColor(0x00000080));
    // eventFilter() clears the hint line when it is clicked.
    Etiqu_conseil->installEventFilter(this);
    auto *conseils = new Conseils(Etiqu_conseil, etat,
                                  {{this, 0},
                                   {Support_bilan, 0},
                                   {Etiqu_libelle, 0},
                                   {Etiqu_illisibles, 0},
                                   {liste_bilan, 320},
                                   {btn_imprimer, 321},
                                   {btn_effacer, 322},
                                   {btn_quitter, 323}});
    // Every arrow shares hint 315.
    for (LabelBouton *b : btn_trier)
        conseils->ajouter({b, 315});

    // Runs last, because garder_lisibles, trier and remplir use widgets built above.
    charger_bilan();
}

bool bilan::eventFilter(QObject *watched, QEvent *event)
{
    // The base result is returned, so the release still reaches the label after the text is
    // cleared.
    if (watched == Etiqu_conseil && event->type() == QEvent::MouseButtonRelease)
        Etiqu_conseil->clear();
    return QDialog::eventFilter(watched, event);
}

void bilan::charger_bilan()
{
    const std::optional<QStringList> lignes =
        attendre_partage(etat_, this, [fichier = fichier_] { return lire_resultats(fichier); });
    if (!lignes)
        return;
    // Sorted on the date before the list is filled: one filling, not two.
    garder_lisibles(*lignes);
    // trier(0) both sorts and fills the list.
    trier(0);
}

void bilan::garder_lisibles(const QStringList &lignes)
{
    lignes_.clear();
    // Only lines that lire_ligne_resultat accepts are kept. For example, 10 lines with 8 readable
    // show a count of 2.
    for (const QString &l : lignes) {
        if (lire_ligne_resultat(l))
            lignes_.append(l);
    }
    const qsizetype illisibles = lignes.size() - lignes_.size();
    Etiqu_illisibles->setText(texte_illisibles(etat_, illisibles));
    // The label is hidden when every line was readable.
    Etiqu_illisibles->setVisible(illisibles > 0);
}

void bilan::trier(int k)
{
    // Every arrow gets marquer(1) first, so only button k is left with marquer(4).
    for (LabelBouton *b : btn_trier)
        b->marquer(1);
    btn_trier[k]->marquer(4);
    // Every line of the file takes part, however many there are.
    Sablier sablier;
    // Sorts lignes_ in place on the chosen column; the list is then rebuilt from it.
    tri_tas(lignes_, colonne_tri(k));
    remplir();
}

void bilan::remplir()
{
    liste_bilan->clear();
    for (const QString &ligne : lignes_)
        (new QListWidgetItem(ligne, liste_bilan))->setData(Qt::AccessibleTextRole, ligne_parlee(ligne, colonnes_));
    Etiqu_libelle->setText(etat_.libelle(830) + QString::number(lignes_.size()));
}

QStringList bilan::choisies() const
{
    QList<int> rangs;
    // Selected rows arrive in selection order; sorting them gives list order, which indexes
    // lignes_ directly.
    for (const QModelIndex &i : liste_bilan->selectionModel()->selectedRows())
        rangs.append(i.row());
    std::sort(rangs.begin(), rangs.end());
    QStringList lignes;
    for (int i : rangs)
        lignes.append(lignes_[i]);
    return lignes;
}

void bilan::effacer()
{
    QCoreApplication::processEvents();
    if (!selection_presente(*liste_bilan)) {
        message(this, etat_.libelle(317), etat_.libelle(313), Icone::Information);
        return;
    }
    if (!confirmer(etat_, this, etat_.libelle(318)))
        return;
    // The chosen lines are taken before the file is touched.
    const QStringList a_oter = choisies();
    // The file as it is now, which another computer may have added to since
    // the window opened; the list then shows it.
    const std::optional<QStringList> restantes =
        attendre_partage(etat_, this, [fichier = fichier_, affichees = lignes_, a_oter] {
            return effacer_resultats(fichier, affichees, a_oter);
        });
    if (!restantes) {
        // On failure, lignes_ and the list are left as they were.
        signaler_non_enregistres(etat_, this, {fichier_}, etat_.libelle(313));
        return;
    }
    garder_lisibles(*restantes);
    // The returned lines are shown in the order received, without sorting again.
    remplir();
    QCoreApplication::processEvents();
}

void bilan::imprimer()
{
    if (!selection_presente(*liste_bilan)) {
        message(this, etat_.libelle(317), etat_.libelle(313), Icone::Information);
        return;
    }
    const QStringList lignes = choisies();
    btn_imprimer->hide();
    // The journal section is built here from the chosen lines; the lambda only appends it, through
    // a read-only reference to the shared state.
    const bool ecrit = attendre_partage(etat_, this, [&etat = std::as_const(etat_), texte = section_journal(etat_, nom_, lignes)] {
        return ajouter_au_journal(etat, texte);
    });
    if (!ecrit)
        message(this, etat_.libelle(905), etat_.libelle(313), Icone::Avertissement);
}

} // namespace velm

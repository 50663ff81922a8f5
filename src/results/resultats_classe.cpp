// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/resultats_classe.h"

#include "foundation/attente_ui.h"
#include "foundation/c_fic.h"
#include "foundation/c_fic_ui.h"
#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "foundation/global_ui.h"
#include "foundation/messages.h"
#include "groups/impression.h"
#include "groups/reglages.h"
#include "platform/screen.h"
#include "results/progres.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTextLayout>
#include <QtMath>
#include <QVBoxLayout>

#include <numeric>

namespace velm {

// The grid's rows in the order chosen, then the class's row.
class ModeleClasse final : public QAbstractTableModel {
public:
    // ordre_ starts as 0..n-1, the roster order. The model keeps references to etat and vue, so
    // both must outlive it; vue_ belongs to the dialog that owns the model.
    ModeleClasse(const EtatPartage &etat, const VueClasse &vue, QObject *parent)
        : QAbstractTableModel(parent), etat_(etat), vue_(vue), ordre_(vue.eleves.size())
    {
        std::iota(ordre_.begin(), ordre_.end(), 0); // roster order
        gras_.setBold(true);
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // There is one row per pupil plus the class's summary row, which stays last whatever the
        // sort.
        return parent.isValid() ? 0 : int(vue_.eleves.size()) + 1;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(vue_.colonnes.size());
    }

    // The bound is ordre_'s size, so the summary row, like any row past the ordering, maps to -1.
    int eleve(int rangee) const { return rangee >= 0 && rangee < ordre_.size() ? ordre_[rangee] : -1; }
    const QList<int> &ordre() const { return ordre_; }

    void ordonner(QList<int> ordre)
    {
        // Signalling a layout change rather than a reset lets the view keep its current cell and
        // selection through persistent indexes while rows move. The row and column counts never
        // change.
        emit layoutAboutToBeChanged();
        ordre_ = std::move(ordre);
        emit layoutChanged();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int e = eleve(index.row()), c = index.column();
        const ColonneClasse &col = vue_.colonnes[c];
        switch (role) {
        case Qt::DisplayRole:
            return e < 0 ? texte_bilan_colonne(etat_, col) : texte_cellule(etat_, vue_, e, c);
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole: {
            // The tooltip and accessible text read "row heading - column heading : cell text".
            // Label 960 stands in for an empty cell, so a screen reader never announces blank
            // text.
            const QString texte = data(index, Qt::DisplayRole).toString();
            return headerData(index.row(), Qt::Vertical, Qt::DisplayRole).toString() + QStringLiteral(" - ")
                   + texte_entete(etat_, vue_, c) + QStringLiteral(" : ")
                   + (texte.isEmpty() ? etat_.libelle(960) : texte);
        }
        case Qt::FontRole:
            return e < 0 ? QVariant(gras_) : QVariant();
        case Qt::BackgroundRole: {
            // A light tint by score, a help only: the text says the score.
            if (e < 0 || col.entree.isEmpty())
                return {};
            const Cellule &cel = vue_.eleves[e].cellules[c];
            if (cel.vide())
                return {};
            const double s = vue_.eleves[e].essais[cel.meilleur].score();
            // The hue is the best attempt's score divided by 3, on fromHsvF's 0..1 hue scale. A
            // score of 0 gives red and 1 gives a hue of 1/3, green. The low saturation keeps black
            // text readable.
            return QColor::fromHsvF(float(s / 3), 0.22f, 1.0f);
        }
        default:
            return {};
        }
    }

    // Every column heading is one line: its size, measured once by the
    // window rather than by the header for each of 200 titles at each layout.
    QSize entete;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The height comes from the precomputed entete, so the header never measures a title.
        if (role == Qt::SizeHintRole && orientation == Qt::Horizontal)
            return entete;
        // A title wider than its column shows its start; its hint holds it whole.
        if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        if (orientation == Qt::Vertical) {
            const int e = eleve(section);
            // The summary row's heading is label 934; each other row shows the pupil's name at
            // that row of the current order.
            return e < 0 ? etat_.libelle(934) : vue_.eleves[e].nom;
        }
        const ColonneClasse &col = vue_.colonnes[section];
        if (role == Qt::ToolTipRole && !col.entree.isEmpty())
            return nom_de_l_entree(col.entree); // which file: two titles may be alike
        return texte_entete(etat_, vue_, section);
    }

private:
    const EtatPartage &etat_;
    const VueClasse &vue_;
    QList<int> ordre_;
    QFont gras_;
};

namespace {

// Draws a cell as the style draws an item of text alone, but lays its text
// out once: the style lays it out five times (three to place it, twice to
// elide and draw), and the first paint of the grid cost as much as reading
// the class's files.
class DelegueClasse final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The copy is filled from the model's roles: text, bold font for the summary row,
        // background tint, alignment and elide mode.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *w = opt.widget;
        const QStyle *style = w ? w->style() : QApplication::style();
        p->save();
        // The clip keeps both the text and the focus frame inside the cell.
        p->setClipRect(opt.rect);
        // The style still draws the panel, so selection and the BackgroundRole tint look as in any
        // item view.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, p, w);
        if (!opt.text.isEmpty()) {
            // This picks the colour group as the style does: Disabled, else Normal in the active
            // window, else Inactive.
            const QPalette::ColorGroup groupe = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                                : (opt.state & QStyle::State_Active)  ? QPalette::Normal
                                                                                      : QPalette::Inactive;
            p->setPen(opt.palette.color(groupe, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                     : QPalette::Text));
            // The side margin is the focus frame's horizontal margin plus one pixel on each side.
            const int marge = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
            const QRect zone = opt.rect.adjusted(marge, 0, -marge, 0);
            QTextOption option_texte(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
            // Text is laid out on one line with no wrapping, matching the grid's
            // setWordWrap(false).
            option_texte.setWrapMode(QTextOption::ManualWrap);
            option_texte.setTextDirection(opt.direction);
            QTextLayout mise(opt.text, opt.font, p->device());
            // The same lambda lays out a single line of the zone's width, both first and again
            // after the text is replaced by its elided form.
            const auto disposer = [&] {
                mise.setTextOption(option_texte);
                mise.beginLayout();
                QTextLine ligne = mise.createLine();
                ligne.setLineWidth(zone.width());
                mise.endLayout();
                return ligne;
            };
            QTextLine ligne = disposer();
            // Only text wider than the zone is elided, using the option's elide mode. A cell
            // therefore costs one layout, or two when it overflows.
            if (ligne.naturalTextWidth() > zone.width()) {
                mise.setText(QFontMetrics(opt.font, p->device()).elidedText(opt.text, opt.textElideMode, zone.width()));
                ligne = disposer();
            }
            const QSize taille(qCeil(ligne.naturalTextWidth()), qCeil(ligne.height()));
            // The line's natural size is placed inside the zone by the display alignment and the
            // text direction, then drawn at that rectangle's top-left.
            mise.draw(p, QStyle::alignedRect(opt.direction, opt.displayAlignment, taille, zone).topLeft());
        }
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect cadre;
            // Only the base QStyleOption part is copied: rect, state, palette, direction and font
            // metrics.
            cadre.QStyleOption::operator=(opt);
            cadre.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, w);
            cadre.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            // backgroundColor tells the style what lies behind the frame: the highlight when the
            // cell is selected, the window colour otherwise.
            cadre.backgroundColor =
                opt.palette.color((opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled,
                                  (opt.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &cadre, p, w);
        }
        // Restoring removes the clip and pen set for this cell before the next cell is painted.
        p->restore();
    }
};

QPushButton *bouton(QWidget *parent, const QString &nom, const QString &texte)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    // No button becomes the dialog's default, so Return or Enter in the grid reaches the event
    // filter instead of pressing a button.
    b->setAutoDefault(false);
    return b;
}

// Seconds as minutes and seconds.
QString duree(int secondes)
{
    // The seconds are zero-padded and the minutes are not capped: 125 gives "2:05" and 3725 gives
    // "62:05".
    return QStringLiteral("%1:%2").arg(secondes / 60).arg(secondes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// vue_ is read once, with etat passed as const to the reader. It must be fully built before
// modele_ is created, because the model refers to it.
resultats_classe::resultats_classe(EtatPartage &etat, QWidget *parent)
    : QDialog(parent), etat_(etat),
      vue_(attendre_partage(etat, parent, [&etat = std::as_const(etat)] { return lire_vue_classe(etat, etat.num_groupe); }))
{
    setObjectName(QStringLiteral("resultats_classe"));
    setWindowTitle(etat.libelle(930) + QStringLiteral(" - ") + etat.nom_groupe);

    Etiqu_titre = new QLabel(etat.libelle(930) + QStringLiteral(" : ") + etat.nom_groupe, this);
    Etiqu_titre->setObjectName(QStringLiteral("Etiqu_titre"));
    QFont f = Etiqu_titre->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    Etiqu_titre->setFont(f);

    Etiqu_illisibles = new QLabel(texte_illisibles(etat, vue_.illisibles), this);
    Etiqu_illisibles->setObjectName(QStringLiteral("Etiqu_illisibles"));
    // The label is shown only when at least one result file could not be read.
    Etiqu_illisibles->setVisible(vue_.illisibles > 0);

    auto *Etiqu_tri = new QLabel(etat.libelle(942), this);
    Etiqu_tri->setObjectName(QStringLiteral("Etiqu_tri"));
    Liste_tri = new QComboBox(this);
    Liste_tri->setObjectName(QStringLiteral("Liste_tri"));
    Liste_tri->setAccessibleName(etat.libelle(942));
    Etiqu_tri->setBuddy(Liste_tri);
    // Item i sorts on column i - 2; item 0 keeps the roster's order, item 1
    // sorts on the names.
    QStringList tris{etat.libelle(963), etat.libelle(943)};
    // Items stop one column short, so the last column gets no sort item.
    for (int c = 0; c + 1 < vue_.colonnes.size(); ++c)
        tris << texte_entete(etat, vue_, c);
    Liste_tri->addItems(tris);
    // Sized by a count of characters, not by measuring 200 titles.
    Liste_tri->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Liste_tri->setMinimumContentsLength(30);

    modele_ = new ModeleClasse(etat, vue_, this);
    grille = new QTableView(this);
    grille->setObjectName(QStringLiteral("grille"));
    grille->setAccessibleName(etat.libelle(930));
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->setTabKeyNavigation(false);
    grille->setWordWrap(false);
    // Fixed sizes: measuring 200 columns of text would cost more than the
    // whole reading.
    QFont gras = font();
    gras.setBold(true);
    // Every column gets the width of the wider of a sample cell text and the bold summary label
    // 940 filled with 44 and 100, plus 16 pixels.
    const int largeur = qMax(fontMetrics().horizontalAdvance(u"10/10 ×12 ? Ø"_qs),
                             QFontMetrics(gras).horizontalAdvance(etat.libelle(940).arg(44).arg(100)))
                        + 16;
    QHeaderView *entetes = grille->horizontalHeader();
    entetes->setDefaultSectionSize(largeur);
    entetes->setSectionsClickable(true);
    entetes->setSortIndicatorShown(true);
    // -1 leaves no heading marked, matching the roster order the rows start in.
    entetes->setSortIndicator(-1, Qt::AscendingOrder);
    // The headings' height as the header measures one: bold, with the sort mark.
    QStyleOptionHeader opt;
    // The height is measured once, as the header would measure a bold label 933 with a sort mark;
    // the width is the fixed column width.
    opt.initFrom(entetes);
    opt.orientation = Qt::Horizontal;
    opt.text = etat.libelle(933);
    QFont gras_entete = entetes->font();
    gras_entete.setBold(true);
    opt.fontMetrics = QFontMetrics(gras_entete);
    opt.sortIndicator = QStyleOptionHeader::SortDown;
    modele_->entete =
        QSize(largeur, entetes->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, {}, entetes).height());
    // Rows are fixed at the font height plus 8, so the view never measures rows either.
    grille->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    grille->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The pupil names' column is at least as wide as 15 letters M.
    grille->verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QString(15, u'M')));
    grille->setModel(modele_);
    grille->setItemDelegate(new DelegueClasse(grille));
    // The filter turns Return and Enter on the grid into opening the current cell's detail.
    grille->installEventFilter(this);

    Etiqu_legende = new QLabel(etat.libelle(941), this);
    Etiqu_legende->setObjectName(QStringLiteral("Etiqu_legende"));
    Etiqu_legende->setWordWrap(true);

    btn_progres = bouton(this, QStringLiteral("btn_progres"), etat.libelle(944));
    btn_exporter = bouton(this, QStringLiteral("btn_exporter"), etat.libelle(945));
    btn_imprimer = bouton(this, QStringLiteral("btn_imprimer"), etat.libelle(946));
    btn_fermer = bouton(this, QStringLiteral("btn_fermer"), etat.libelle(947));

    auto *haut = new QHBoxLayout;
    haut->addWidget(Etiqu_titre, 1);
    haut->addWidget(Etiqu_tri);
    haut->addWidget(Liste_tri);
    auto *bas = new QHBoxLayout;
    for (QPushButton *b : {btn_progres, btn_exporter, btn_imprimer})
        bas->addWidget(b);
    bas->addStretch(1);
    bas->addWidget(btn_fermer);
    auto *page = new QVBoxLayout(this);
    page->addLayout(haut);
    page->addWidget(Etiqu_illisibles);
    page->addWidget(grille, 1);
    page->addWidget(Etiqu_legende);
    page->addLayout(bas);

    connect(grille->horizontalHeader(), &QHeaderView::sectionClicked, this, &resultats_classe::clic_entete);
    connect(grille, &QTableView::clicked, this, [this](const QModelIndex &i) { detail(i.row(), i.column()); });
    // activated fires only on the user's choice. Adding kTriClasse turns the item index into a
    // sort column, and trier subtracts it back. The first two items sort ascending; a column sorts
    // descending, best first.
    connect(Liste_tri, &QComboBox::activated, this, [this](int i) { trier(i + kTriClasse, i <= 1); });
    connect(btn_progres, &QPushButton::clicked, this, &resultats_classe::progres);
    connect(btn_exporter, &QPushButton::clicked, this, &resultats_classe::exporter);
    connect(btn_imprimer, &QPushButton::clicked, this, &resultats_classe::imprimer);
    connect(btn_fermer, &QPushButton::clicked, this, &QDialog::accept);

    // Opens with every pupil and exercise in view when the screen holds
    // them: the grid's own hint shows a handful of cells.
    const int rang = grille->verticalHeader()->defaultSectionSize();
    const QSize grille_entiere(grille->verticalHeader()->minimumWidth() + modele_->columnCount() * largeur,
                               modele_->entete.height() + modele_->rowCount() * rang);
    const QSize voulue = grille_entiere + QSize(2 * grille->frameWidth() + rang, 2 * grille->frameWidth());
    const QMargins marges = page->contentsMargins();
    // The dialog grows by however much the full grid exceeds the grid's own hint. It is then held
    // to 9/10 of the screen area.
    const QSize taille(qMax(sizeHint().width(), voulue.width() + marges.left() + marges.right()),
                       sizeHint().height() + qMax(0, voulue.height() - grille->sizeHint().height()));
    resize(taille.boundedTo(screenArea().size() * 9 / 10));

    // Starting on the first cell with focus lets the keyboard work at once.
    grille->setCurrentIndex(modele_->index(0, 0));
    grille->setFocus();
}

int resultats_classe::eleve_a_la_rangee(int rangee) const
{
    return modele_->eleve(rangee);
}

void resultats_classe::trier(int colonne, bool croissant)
{
    // The sort is stored before the rows are reordered, because marquer_tri and the next header
    // click read colonne_tri_ and croissant_.
    colonne_tri_ = colonne;
    croissant_ = croissant;
    modele_->ordonner(ordre_eleves(vue_, colonne, croissant));
    marquer_tri();
    // setCurrentIndex does not emit activated, so keeping the list in step does not sort again.
    Liste_tri->setCurrentIndex(colonne - kTriClasse);
}

void resultats_classe::marquer_tri()
{
    // No heading carries the mark for the roster's order or the names.
    grille->horizontalHeader()->setSortIndicator(qMax(colonne_tri_, -1),
                                                 croissant_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void resultats_classe::clic_entete(int colonne)
{
    // The header moves its sort mark on any click once the mark is shown, so marquer_tri puts the
    // current one back.
    if (vue_.colonnes[colonne].entree.isEmpty()) {
        // Scores of different exercises cannot be ranked.
        marquer_tri();
        return;
    }
    // Best first, then the other way at each click.
    trier(colonne, colonne == colonne_tri_ ? !croissant_ : false);
}

void resultats_classe::detail(int rangee, int colonne)
{
    const int e = eleve_a_la_rangee(rangee);
    // The summary row (-1) and out-of-range columns, such as those of an invalid index, open
    // nothing.
    if (e < 0 || colonne < 0 || colonne >= vue_.colonnes.size())
        return;
    const EleveClasse &eleve = vue_.eleves[e];
    const Cellule &cel = eleve.cellules[colonne];
    if (cel.vide())
        return;
    // The window is a stack object run by exec(). Its children are parented to it and go with it
    // on return.
    QDialog fenetre(this);
    fenetre.setObjectName(QStringLiteral("essais"));
    fenetre.setWindowTitle(eleve.nom + QStringLiteral(" - ") + texte_entete(etat_, vue_, colonne));
    const QList<int> essais = eleve.essais_de(colonne);
    auto *liste = new QTableWidget(int(essais.size()), 6, &fenetre);
    liste->setObjectName(QStringLiteral("liste_essais"));
    liste->setAccessibleName(fenetre.windowTitle());
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste->setTabKeyNavigation(false);
    liste->setHorizontalHeaderLabels({etat_.libelle(850), etat_.libelle(852), etat_.libelle(948), etat_.libelle(855),
                                      etat_.libelle(856), etat_.libelle(857)});
    liste->verticalHeader()->hide();
    for (int r = 0; r < essais.size(); ++r) {
        const Essai &a = eleve.essais[essais[r]];
        const QStringList champs = {a.date().toString(), a.titre().toString(), texte_score(a), QString::number(a.aides),
                                    QString::number(a.erreurs), duree(a.secondes)};
        for (int k = 0; k < champs.size(); ++k) {
            auto *item = new QTableWidgetItem(champs[k]);
            // The score, help count, error count and duration columns are right-aligned so their
            // digits line up.
            if (k >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            liste->setItem(r, k, item);
        }
    }
    liste->resizeColumnsToContents();
    liste->setCurrentCell(0, 0);
    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Close, &fenetre);
    boutons->setObjectName(QStringLiteral("boutons"));
    boutons->button(QDialogButtonBox::Close)->setText(etat_.libelle(947));
    connect(boutons, &QDialogButtonBox::rejected, &fenetre, &QDialog::reject);
    auto *page = new QVBoxLayout(&fenetre);
    page->addWidget(liste);
    page->addWidget(boutons);
    // The width fits the columns as sized to their contents, plus 60 pixels for the frame and
    // margins.
    fenetre.resize(liste->horizontalHeader()->length() + 60, 360);
    liste->setFocus();
    fenetre.exec();
}

void resultats_classe::progres()
{
    // The summary row or no current index gives -1, and no chart is shown.
    const int e = eleve_a_la_rangee(grille->currentIndex().row());
    if (e < 0)
        return;
    progres_eleve fenetre(etat_, vue_.eleves[e], this);
    fenetre.exec();
}

void resultats_classe::exporter()
{
    const QString documents = dossier_documents(etat_);
    // The dialog starts in the Documents folder, or in the home folder when none is known.
    QFileDialog choix(this, etat_.libelle(949), documents.isEmpty() ? QDir::homePath() : documents);
    choix.setObjectName(QStringLiteral("choix_dossier"));
    choix.setFileMode(QFileDialog::Directory);
    choix.setOption(QFileDialog::ShowDirsOnly);
    choix.setOption(QFileDialog::DontUseNativeDialog);
    if (choix.exec() != QDialog::Accepted || choix.selectedFiles().isEmpty())
        return;
    // The file name carries the group's number as two digits.
    const QString chemin = choix.selectedFiles().constFirst() + QStringLiteral("/VELM_classe_")
                           + deux_chiffres(etat_.num_groupe) + QStringLiteral(".csv");
    // A folder anyone may write to can hold a planted file or link: an
    // existing one is replaced only when the teacher says so, a link never.
    if (QFileInfo(chemin).isFile() && !QFileInfo(chemin).isSymLink()
        && message(this, QDir::toNativeSeparators(chemin) + u' ' + etat_.libelle(342), etat_.libelle(930),
                   Icone::Question, QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // pourquoi is captured by reference and set by remplacer_fichier; it is read only after
    // attendre_partage returns.
    Echec pourquoi = Echec::Aucun;
    // The CSV bytes are built when the lambda is created, in the grid's current row order, and
    // captured by value together with the path.
    const bool ecrit = attendre_partage(etat_, this, [chemin, octets = csv_classe(etat_, vue_, modele_->ordre()), &pourquoi] {
        return remplacer_fichier(chemin, octets, &pourquoi);
    });
    if (!ecrit) {
        // A failed write is reported with its path and the reason remplacer_fichier recorded.
        signaler_non_enregistres(etat_, this, {chemin}, etat_.libelle(930), pourquoi);
        return;
    }
    message(this, etat_.libelle(951).arg(QDir::toNativeSeparators(chemin)), etat_.libelle(930), Icone::Information);
}

void resultats_classe::imprimer()
{
    Sablier sablier;
    // The RTF report follows the grid's current row order, as the CSV does.
    ouvrir_rapport(etat_, QString::fromUtf16(kSortieRtf), rtf_classe(etat_, vue_, modele_->ordre()), this, etat_.libelle(930));
}

bool resultats_classe::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter on the grid open the current cell's detail and are consumed; every other
    // event goes on to QDialog.
    if (watched == grille && event->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent *>(event)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            detail(grille->currentIndex().row(), grille->currentIndex().column());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velm

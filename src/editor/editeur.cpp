// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editeur.h"

#include "editor/correcteur.h"
#include "editor/enregistrer.h"
#include "editor/faire_trous.h"
#include "editor/orthographe.h"
#include "editor/trouer.h"
#include "editor/ouvre.h"
#include "exercise/echange_ui.h"
#include "exercise/exercice.h"
#include "exercise/feuille_ui.h"
#include "foundation/attente_ui.h"
#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/formes.h"
#include "foundation/global.h"
#include "foundation/global_ui.h"
#include "foundation/label_bouton.h"
#include "foundation/messages.h"
#include "foundation/validateur.h"
#include "platform/codepage.h"
#include "platform/lines.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QTextCursor>
#include <QTime>

#include <limits>

namespace velm {
namespace {

// One entry for each palette button, its index shared with cadre_car and btn_car: the character
// typed, the button's left edge and top in twips, and the language mark that shows it. The frame
// always sits at 5640 twips; only the first button also starts there, the others 60 twips lower.
const struct {
    char16_t car;
    int x, y;
    Langue langue;
} kPalette[Editeur::kCaracteres] = {
    {u'ß', 120, 5640, Langue::Allemand},  {u'á', 600, 5700, Langue::Espagnol},  {u'í', 960, 5700, Langue::Espagnol},
    {u'ñ', 1320, 5700, Langue::Espagnol}, {u'ó', 1680, 5700, Langue::Espagnol}, {u'ú', 2040, 5700, Langue::Espagnol},
    {u'¡', 2400, 5700, Langue::Espagnol}, {u'¿', 2760, 5700, Langue::Espagnol}, {u'æ', 3240, 5700, Langue::Francais},
    {u'œ', 3600, 5700, Langue::Francais}, {u'«', 3960, 5700, Langue::Francais}, {u'»', 4320, 5700, Langue::Francais},
};

// Heights in twips of the exercise and help boxes. Both boxes end at 5535 twips (1080 + 4455 and
// 3960 + 1575), so the help box covers the lower part of the exercise box until montrer_aide
// shrinks it.
constexpr int kHauteurExo = 4455;
constexpr int kHauteurAide = 1575;

// Adds an entry with its object name; its caption gets an access key later, from
// poser_mnemoniques.
QAction *article(QMenu *menu, const QString &nom, const QString &texte)
{
    QAction *a = menu->addAction(texte);
    a->setObjectName(nom);
    return a;
}

QAction *separateur(QMenu *menu, const QString &nom)
{
    QAction *a = menu->addSeparator();
    a->setObjectName(nom);
    return a;
}

// Gives the menus and their entries access keys (Alt+letter in the bar, the
// letter in an open menu): the first letter of each text that no entry before
// it in the same menu took. The texts shown stay the captions.
void poser_mnemoniques(QMenuBar *barre)
{
    // An existing & is doubled first so that it shows as itself. The first letter or digit not yet
    // taken is then marked, compared in lower case: after "Fichier" took f, "Fermer" becomes
    // "F&ermer". A text with no free letter gets no mark.
    const auto marquer = [](QString texte, QString &prises) {
        texte.replace(u'&', QStringLiteral("&&"));
        for (qsizetype i = 0; i < texte.size(); ++i) {
            const QChar c = texte[i].toLower();
            if (c.isLetterOrNumber() && !prises.contains(c)) {
                prises += c;
                texte.insert(i, u'&');
                break;
            }
        }
        return texte;
    };
    // Letters taken by the menu titles in the bar; each menu then starts its own set for its
    // entries, so a title and an entry may share a letter.
    QString barre_prises;
    for (QAction *m : barre->actions()) {
        m->setText(marquer(m->text(), barre_prises));
        QString prises;
        // Every action of the bar is taken to carry a menu, as each one is added by addMenu.
        for (QAction *a : m->menu()->actions()) {
            if (!a->isSeparator())
                a->setText(marquer(a->text(), prises));
        }
    }
}

// A label in the window's small font whose text is never read as rich text.
QLabel *etiquette(QWidget *parent, const char *nom, QRect place)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromUtf8(nom));
    l->setGeometry(place);
    l->setTextFormat(Qt::PlainText); // the explanation shows "<" and ">"
    l->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    return l;
}

// A text box for the exercise or the help text, dark blue on white.
TexteCp1252 *zone_texte(QWidget *parent, const char *nom, QRect place)
{
    auto *t = new TexteCp1252(parent);
    t->setObjectName(QString::fromUtf8(nom));
    t->setGeometry(place);
    t->setFont(windowsFont(QStringLiteral("Arial"), 8.25, true));
    setBackgroundColor(t, qbColor(15));
    setTextColor(t, bgrColor(0x00800000));
    return t;
}

// The whole of a text file, one CR LF after each line; DOS text converted.
QString lire_texte(const QString &chemin, bool convertir)
{
    // An unreadable file gives an empty string. Otherwise the lines are joined with CR LF and one
    // more follows the last, so lines a and b give a, CR LF, b, CR LF.
    const std::optional<QByteArray> contenu = lire_donnees(chemin, kBorneGrand);
    if (!contenu)
        return {};
    const QStringList lignes = decodeLines(convertir ? oemtoansi(*contenu) : *contenu);
    return lignes.isEmpty() ? QString() : lignes.join(kCrLf) + kCrLf;
}

} // namespace

// Builds every widget, menu and spelling check, then fills the window for its mode: a new
// exercise, an exercise only viewed, or one opened for editing.
Editeur::Editeur(EtatPartage &etat, ModeEditeur mode, const QString &chemin, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), etat_(etat), mode_(mode),
      chemin_(chemin)
{
    // Kept for the whole constructor, through the loading of the exercise at its end.
    Sablier sablier;
    setObjectName(QStringLiteral("Editeur"));
    setBackgroundColor(this, qbColor(11));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    const QColor marine = bgrColor(0x00800000);

    barre_menus = new QMenuBar(this);
    barre_menus->setObjectName(QStringLiteral("barre_menus"));
    // The bar stays inside the window, where its geometry is set by hand below and the spelling
    // note sits in its corner.
    barre_menus->setNativeMenuBar(false);
    support_editeur = new QWidget(this);
    support_editeur->setObjectName(QStringLiteral("support_editeur"));
    setBackgroundColor(support_editeur, bgrColor(0x00C0C0C0));

    Etiqu_titre = etiquette(support_editeur, "Etiqu_titre", twipsRect(480, 240, 2535, 255));
    Etiqu_titre->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Saisie_titre = new QLineEdit(support_editeur);
    Saisie_titre->setObjectName(QStringLiteral("Saisie_titre"));
    Saisie_titre->setGeometry(twipsRect(3120, 180, 5535, 375));
    Saisie_titre->setFont(windowsFont(QStringLiteral("Courier New"), 9.75, true));
    // Lifts the line edit's default cap of 32767 characters, so a long title read from a file is
    // not cut.
    Saisie_titre->setMaxLength(std::numeric_limits<int>::max());
    // Only text the validator accepts can be typed or pasted; remplacer_selection relies on it to
    // make one line of a pasted text.
    Saisie_titre->setValidator(new ValidateurCp1252(Saisie_titre));
    setBackgroundColor(Saisie_titre, qbColor(15));
    setTextColor(Saisie_titre, marine);
    Etiqu_titre->setBuddy(Saisie_titre);

    Etiqu_explic = etiquette(support_editeur, "Etiqu_explic", twipsRect(300, 600, 8055, 435));
    Etiqu_aide = etiquette(support_editeur, "Etiqu_aide", twipsRect(300, 4080, 1095, 1455));
    Etiqu_aide->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Etiqu_aide->setWordWrap(true);
    Saisie_exo = zone_texte(support_editeur, "Saisie_exo", twipsRect(120, 1080, 8535, kHauteurExo));
    saisie_aide = zone_texte(support_editeur, "saisie_aide", twipsRect(1440, 3960, 7215, kHauteurAide));
    saisie_aide->hide();
    Etiqu_aide->setBuddy(saisie_aide);

    for (int i = 0; i < kCaracteres; ++i) {
        // Each button types its character into the box that has the focus; the frame is 315 by 375
        // twips at the button's x.
        const auto [cadre, bouton] =
            poser_touche_car(support_editeur, i, QChar(kPalette[i].car), {kPalette[i].x, 5640, 315, 375},
                             {kPalette[i].x, kPalette[i].y}, [this](QChar c) { taper_caractere(c); });
        cadre_car[i] = cadre;
        btn_car[i] = bouton;
    }

    coche_aide = new QCheckBox(support_editeur);
    coche_aide->setObjectName(QStringLiteral("coche_aide"));
    coche_aide->setGeometry(twipsRect(5880, 5700, 2775, 315));
    coche_aide->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setTextColor(coche_aide, marine);
    // The help box is shown and hidden only through this check box, so montrer_aide always
    // alternates between shrinking and growing.
    connect(coche_aide, &QCheckBox::toggled, this, &Editeur::montrer_aide);

    // The menus as the window is created: font 0, bold and size 0 checked.
    Menu_Fichier = barre_menus->addMenu(QString());
    Menu_Fichier->setObjectName(QStringLiteral("Menu_Fichier"));
    btn_Nouveau = article(Menu_Fichier, QStringLiteral("btn_Nouveau"), etat.libelle(351));
    btn_ouvrir = article(Menu_Fichier, QStringLiteral("btn_ouvrir"), etat.libelle(356));
    btn_import = article(Menu_Fichier, QStringLiteral("btn_import"), etat.libelle(355));
    m_t1 = separateur(Menu_Fichier, QStringLiteral("m_t1"));
    Btn_Enregistrer = article(Menu_Fichier, QStringLiteral("Btn_Enregistrer"), etat.libelle(352));
    Btn_Enregistrersous = article(Menu_Fichier, QStringLiteral("Btn_Enregistrersous"), etat.libelle(353));
    btn_feuille = article(Menu_Fichier, QStringLiteral("btn_feuille"), etat.libelle(450));
    m_t2 = separateur(Menu_Fichier, QStringLiteral("m_t2"));
    btn_Quitter = article(Menu_Fichier, QStringLiteral("btn_Quitter"), etat.libelle(354));

    M_Edition = barre_menus->addMenu(QString());
    M_Edition->setObjectName(QStringLiteral("M_Edition"));
    btn_couper = article(M_Edition, QStringLiteral("btn_couper"), etat.libelle(361));
    btn_couper->setShortcut(QKeySequence::Cut);
    Btn_Copier = article(M_Edition, QStringLiteral("Btn_Copier"), etat.libelle(362));
    Btn_Copier->setShortcut(QKeySequence::Copy);
    m_t3 = separateur(M_Edition, QStringLiteral("m_t3"));
    btn_Coller = article(M_Edition, QStringLiteral("btn_Coller"), etat.libelle(363));
    btn_Coller->setShortcut(QKeySequence::Paste);
    btn_importer = article(M_Edition, QStringLiteral("btn_importer"), etat.libelle(364));
    btn_trous = article(M_Edition, QStringLiteral("btn_trous"), etat.libelle(410));
    btn_trous->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // The shortcuts are the window's; the menu's enabled states govern them.
    addActions({btn_couper, Btn_Copier, btn_Coller, btn_trous});

    M_Police = barre_menus->addMenu(QString());
    M_Police->setObjectName(QStringLiteral("M_Police"));
    // The captions of these three entries are also the font family names suivre_options asks for.
    for (int i = 0; i < 3; ++i) {
        btn_police[i] = article(M_Police, QStringLiteral("btn_police(%1)").arg(i), etat.libelle(377 + i));
        connect(btn_police[i], &QAction::triggered, this, [this, i] { choisir_police(i); });
    }
    mc = separateur(M_Police, QStringLiteral("mc"));
    btn_gras = article(M_Police, QStringLiteral("btn_gras"), QString());
    mb = separateur(M_Police, QStringLiteral("mb"));
    for (int i = 0; i < 3; ++i) {
        btn_taille[i] = article(M_Police, QStringLiteral("btn_taille(%1)").arg(i), QString());
        connect(btn_taille[i], &QAction::triggered, this, [this, i] { choisir_taille(i); });
    }
    m_t4 = separateur(M_Police, QStringLiteral("m_t4"));
    btn_allemand = article(M_Police, QStringLiteral("btn_allemand"), QString());
    btn_espagnol = article(M_Police, QStringLiteral("btn_espagnol"), QString());
    btn_francais = article(M_Police, QStringLiteral("btn_français"), QString());
    // Every non-separator entry of this menu, languages included, shows a check mark.
    for (QAction *a : M_Police->actions())
        a->setCheckable(!a->isSeparator());
    // Set directly rather than through choisir_police and the rest, so no font is applied yet;
    // preparer_menus then moves the size to index 1 and applies the font.
    options_.police = 0;
    options_.gras = true;
    options_.taille = 0;
    btn_police[0]->setChecked(true);
    btn_gras->setChecked(true);
    btn_taille[0]->setChecked(true);
    connect(btn_gras, &QAction::triggered, this, &Editeur::basculer_gras);
    connect(btn_allemand, &QAction::triggered, this, [this] { basculer_langue(Langue::Allemand); });
    connect(btn_espagnol, &QAction::triggered, this, [this] { basculer_langue(Langue::Espagnol); });
    connect(btn_francais, &QAction::triggered, this, [this] { basculer_langue(Langue::Francais); });

    connect(btn_Nouveau, &QAction::triggered, this, &Editeur::nouveau);
    connect(btn_ouvrir, &QAction::triggered, this, &Editeur::ouvrir);
    connect(btn_import, &QAction::triggered, this, &Editeur::importer);
    connect(Btn_Enregistrer, &QAction::triggered, this, &Editeur::enregistrer_exercice);
    connect(Btn_Enregistrersous, &QAction::triggered, this, &Editeur::enregistrer_sous);
    connect(btn_Quitter, &QAction::triggered, this, &Editeur::quitter);
    connect(btn_feuille, &QAction::triggered, this, &Editeur::imprimer_feuille);
    // Save, Save as and the worksheet need a title and more than 5 characters of exercise text,
    // read each time the menu opens.
    connect(Menu_Fichier, &QMenu::aboutToShow, this, [this] {
        const bool garder = Saisie_exo->longueur() > 5 && !Saisie_titre->text().isEmpty();
        Btn_Enregistrer->setEnabled(garder);
        Btn_Enregistrersous->setEnabled(garder);
        btn_feuille->setEnabled(garder);
    });
    connect(M_Edition, &QMenu::aboutToShow, this, &Editeur::preparer_edition);
    connect(btn_couper, &QAction::triggered, this, [this] { copier(true); });
    connect(Btn_Copier, &QAction::triggered, this, [this] { copier(false); });
    connect(btn_Coller, &QAction::triggered, this, &Editeur::coller);
    connect(btn_importer, &QAction::triggered, this, &Editeur::inserer_fichier);
    connect(btn_trous, &QAction::triggered, this, &Editeur::faire_des_trous);

    setWindowTitle(etat.libelle(330));
    Etiqu_titre->setText(etat.libelle(335));
    Etiqu_explic->setText(etat.libelle(870) + u'\n' + etat.libelle(871));
    coche_aide->setText(etat.libelle(334));
    Etiqu_aide->setText(etat.libelle(331));
    Saisie_titre->setAccessibleName(etat.libelle(335));
    Saisie_exo->setAccessibleName(etat.libelle(870));
    saisie_aide->setAccessibleName(etat.libelle(331));
    // Captions are set before the access keys are worked out from them; a caption set later would
    // lose its mark.
    preparer_menus();
    poser_mnemoniques(barre_menus);
    // The spelling check takes over the title, both text boxes and the bar's corner. It opens no
    // dictionary before a box is first painted.
    orthographe = new Correcteur(etat, Saisie_titre, {Saisie_exo, saisie_aide}, barre_menus, this);
    orthographe->suivre_langues(options_.langues);

    // The panel at 120, 120 twips under the menu bar, as much margin around.
    const int haut = barre_menus->sizeHint().height();
    // A panel of 8835 by 6135 twips with 120 twips of margin on each side, below the menu bar's
    // own height.
    setFixedSize(twips(120 + 8835 + 120), haut + twips(120 + 6135 + 120));
    barre_menus->setGeometry(0, 0, width(), haut);
    support_editeur->setGeometry(twips(120), haut + twips(120), twips(8835), twips(6135));
    centrer_sur_ecran(this, 0.7);

    // A view-only window hides the Edit and Font menus and the file entries that create or save.
    // Its boxes are filled first and only then disabled.
    if (mode == ModeEditeur::Nouveau) {
        nouveau();
    } else if (mode == ModeEditeur::Consulter) {
        Etiqu_explic->setText(u'\n' + etat.libelle(872));
        M_Edition->menuAction()->setVisible(false);
        M_Police->menuAction()->setVisible(false);
        btn_trous->setEnabled(false);
        for (QAction *a : {btn_Nouveau, btn_ouvrir, btn_import, Btn_Enregistrer, Btn_Enregistrersous, m_t1, m_t2})
            a->setVisible(false);
        legender(332);
        charger_exercice(chemin_, false);
        for (QWidget *w : {static_cast<QWidget *>(Saisie_titre), static_cast<QWidget *>(Saisie_exo),
                           static_cast<QWidget *>(saisie_aide)})
            w->setEnabled(false);
    } else {
        // For editing, the exercise is loaded with no codepage conversion before the title is set.
        charger_exercice(chemin_, false);
        // A file that cannot be written is saved in the exercise folder.
        if (etat_fichier(chemin_) != 0)
            chemin_ = dossier_exercices(etat) + u'/' + nom_de_fichier(chemin_);
        legender(330);
    }
}

// Sets the menu captions, applies the default size 1 with the font, and hides every palette
// button: basculer_langue shows those of each language marked.
void Editeur::preparer_menus()
{
    Menu_Fichier->setTitle(etat_.libelle(350));
    M_Edition->setTitle(etat_.libelle(360));
    M_Police->setTitle(etat_.libelle(370));
    for (int i = 0; i < 3; ++i)
        btn_taille[i]->setText(etat_.libelle(371 + i));
    choisir_taille(1);
    btn_gras->setText(etat_.libelle(380));
    btn_allemand->setText(etat_.libelle(374));
    btn_espagnol->setText(etat_.libelle(375));
    btn_francais->setText(etat_.libelle(376));
    for (int i = 0; i < kCaracteres; ++i) {
        btn_car[i]->hide();
        cadre_car[i]->hide();
    }
}

// The label, " : " and the path in capitals with the platform's separators, for instance a label
// then " : C:\EXOS\A.TXT".
void Editeur::legender(int titre)
{
    setWindowTitle(etat_.libelle(titre) + QStringLiteral(" : ")
                   + QDir::toNativeSeparators(chemin_).toUpper());
}

// With 6 or more characters of text the teacher is asked first; any answer but Yes (No, Cancel or
// closing the box) returns false and changes nothing. Otherwise the random generator is reseeded
// from the time of day and a free file name is picked in the exercise folder.
bool Editeur::nouveau()
{
    if (Saisie_exo->longueur() >= 6
        && message(this, etat_.libelle(341), etat_.libelle(330), Icone::Information,
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
               != QMessageBox::Yes)
        return false;
    etat_.hasard.seed(quint32(QTime::currentTime().msecsSinceStartOfDay()));
    const QString dossier = dossier_exercices(etat_);
    chemin_ = dossier + u'/' + nom_exercice_libre(dossier, etat_.libelle_fichier(801), etat_.hasard);
    legender(330);
    Saisie_titre->clear();
    Saisie_exo->clear();
    saisie_aide->clear();
    ExerciceEdite defauts;
    defauts.police = 0;
    defauts.gras = true;
    defauts.taille = 1;
    // Through regler_marques, so only the marks that differ change, with their check marks, font
    // and spelling languages kept in step.
    regler_marques(defauts);
    return true;
}

std::optional<FichierChoisi> Editeur::choisir_fichier(ModeOuvre mode)
{
    return ouvre::choisir(etat_, mode, this);
}

// The return value of nouveau is not used; the text left in the box tells whether it went ahead.
// When it did, chemin_ already holds the new free name, which stays if the file choice is
// cancelled.
void Editeur::ouvrir()
{
    nouveau();
    // Declined: the old exercise stays (a text of spaces alone does not count).
    if (!sans_espaces(Saisie_exo->texte()).isEmpty())
        return;
    const std::optional<FichierChoisi> choisi = choisir_fichier(ModeOuvre::Ouvrir);
    if (!choisi)
        return;
    chemin_ = choisi->chemin; // Save writes back there
    legender(330);
    charger_exercice(choisi->chemin, choisi->convertir);
}

// Same first steps as ouvrir; the chosen file's format decides between reading it in place and
// converting it into the folder.
void Editeur::importer()
{
    nouveau();
    if (!sans_espaces(Saisie_exo->texte()).isEmpty())
        return;
    const std::optional<FichierChoisi> choisi = choisir_fichier(ModeOuvre::Importer);
    if (!choisi)
        return;
    if (!choisi->format) {
        // Only read: Save makes a new exercise under the name New gave.
        charger_exercice(choisi->chemin, choisi->convertir);
        return;
    }
    // Other programs' exercises are written into the folder at once; the
    // first is shown, and Save writes back to it.
    const QStringList ecrits = importer_exercices(etat_, choisi->chemin, *choisi->format, this);
    if (ecrits.isEmpty())
        return;
    chemin_ = ecrits.first();
    charger_exercice(chemin_, false);
}

// The marks in use with the three boxes' texts: what Save, Save as and the worksheet work from.
ExerciceEdite Editeur::exercice() const
{
    ExerciceEdite x = options_;
    x.titre = Saisie_titre->text();
    x.texte = Saisie_exo->texte();
    x.aide = saisie_aide->texte();
    return x;
}

// The bytes are made here, on the window's thread; only the writing runs inside attendre_partage.
// The lambda returns a label number: 347 when etat_fichier gives -1, 909 when the replacement
// fails, 0 on success. Returns true on success.
bool Editeur::enregistrer_vers(const QString &chemin)
{
    // Through a temporary file: a failure leaves the old file whole, and the
    // window keeps what was typed. The message names the file.
    const int echec = attendre_partage(etat_, this, [chemin, octets = octets_exercice(exercice())] {
        return etat_fichier(chemin) == -1 ? 347 : !remplacer_fichier(chemin, octets) ? 909 : 0;
    });
    if (echec)
        message(this, etat_.libelle(echec) + kCrLf + QDir::toNativeSeparators(chemin), etat_.libelle(348),
                Icone::Erreur);
    return !echec;
}

// An empty path means the choice was cancelled. An existing file is overwritten only on Yes.
// chemin_ and the window title follow the new path whatever the write's result.
void Editeur::enregistrer_sous()
{
    const QString chemin = enregistrer::choisir(etat_, chemin_, this);
    if (chemin.isEmpty()
        || (fichier_existe(chemin)
            && message(this, QDir::toNativeSeparators(chemin) + u' ' + etat_.libelle(342), etat_.libelle(330),
                       Icone::Erreur, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                   != QMessageBox::Yes))
        return;
    chemin_ = chemin;
    enregistrer_vers(chemin);
    legender(330);
}

// A view-only window, or one with at most 5 characters of text, closes without a question;
// otherwise only Yes closes it.
void Editeur::quitter()
{
    if (mode_ != ModeEditeur::Consulter && Saisie_exo->longueur() > 5
        && message(this, etat_.libelle(341), etat_.libelle(330), Icone::Information,
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
               != QMessageBox::Yes)
        return;
    done(Rejected);
}

// A non-zero refusal is the number of the label that explains it, shown instead of printing.
void Editeur::imprimer_feuille()
{
    // Read back from the bytes Save would write, by the exercise window's
    // own reader: the worksheet shows what the pupils would get.
    const Exercice e = lire_exercice_depuis(octets_exercice(exercice()), etat_.libelles);
    if (const int refus = refus_exercice(e)) {
        message(this, etat_.libelle(refus), etat_.libelle(330), Icone::Avertissement);
        return;
    }
    imprimer_feuilles(etat_, {e}, this);
}

// Overrides the dialog's own Escape handling.
void Editeur::reject()
{
    done(Rejected); // Escape: at once, without a question and without saving
}

void Editeur::closeEvent(QCloseEvent *event)
{
    // The window has no close box; a close from the system asks like Quit.
    // Quit and Escape hide the window without coming here.
    event->ignore();
    // The event was ignored first, so only quitter's done() can close the window.
    quitter();
}

// An unreadable file leaves the window as it was. The reader gets the bytes with the marks in use
// and the current help text.
void Editeur::charger_exercice(const QString &chemin, bool convertir)
{
    std::optional<QByteArray> contenu = lire_donnees(chemin, kBorneGrand);
    if (!contenu)
        return;
    ExerciceEdite avant = options_;
    avant.aide = saisie_aide->texte();
    const ExerciceEdite lu = lire_exercice_edite(*contenu, convertir, avant);
    contenu.reset(); // a large file's bytes are not kept while the box fills
    appliquer(lu);
}

// The help box is refilled only when its text changes, which spares a reload of a large text.
void Editeur::appliquer(const ExerciceEdite &lu)
{
    regler_marques(lu); // first: a font set after the text would lay it out again
    Saisie_titre->setText(lu.titre);
    Saisie_exo->montrer(lu.texte);
    if (lu.aide != saisie_aide->texte())
        saisie_aide->montrer(lu.aide);
}

// Each mark goes through the same handler as its menu entry, so check marks, font and palette
// follow. Each language differing from the ones in use is toggled on its own, and the spelling
// check is told of each change.
void Editeur::regler_marques(const ExerciceEdite &voulu)
{
    if (voulu.police != options_.police)
        choisir_police(*voulu.police);
    if (voulu.gras != options_.gras)
        basculer_gras();
    if (voulu.taille != options_.taille)
        choisir_taille(*voulu.taille);
    for (Langue l : {Langue::Allemand, Langue::Espagnol, Langue::Francais})
        if (voulu.langues.testFlag(l) != options_.langues.testFlag(l))
            basculer_langue(l);
}

// Checks only the chosen font entry, then applies the font.
void Editeur::choisir_police(int index)
{
    options_.police = index;
    for (int i = 0; i < 3; ++i)
        btn_police[i]->setChecked(i == index);
    suivre_options();
}

// Flips bold and its check mark, then applies the font.
void Editeur::basculer_gras()
{
    options_.gras = !options_.gras;
    btn_gras->setChecked(options_.gras);
    suivre_options();
}

// Checks only the chosen size entry, then applies the font.
void Editeur::choisir_taille(int index)
{
    options_.taille = index;
    for (int i = 0; i < 3; ++i)
        btn_taille[i]->setChecked(i == index);
    suivre_options();
}

// Only the exercise box takes these marks; the title and the help box keep the fonts given when
// they were made.
void Editeur::suivre_options()
{
    Saisie_exo->setFont(windowsFont(etat_.libelle(377 + *options_.police), taille_points(*options_.taille), options_.gras));
}

// The exclusive or flips that language's flag alone. Only that language's palette buttons are
// shown or hidden, so German's ß stays whatever Spanish does.
void Editeur::basculer_langue(Langue langue)
{
    options_.langues ^= langue;
    orthographe->suivre_langues(options_.langues);
    const bool montre = options_.langues.testFlag(langue);
    (langue == Langue::Allemand ? btn_allemand : langue == Langue::Espagnol ? btn_espagnol : btn_francais)
        ->setChecked(montre);
    for (int i = 0; i < kCaracteres; ++i) {
        if (kPalette[i].langue == langue) {
            btn_car[i]->setVisible(montre);
            cadre_car[i]->setVisible(montre);
        }
    }
}

// h is 1575 + 300 = 1875 twips: the exercise box goes from 4455 to 2580 twips high, ending at
// 3660, 300 twips above the help box at 3960.
void Editeur::montrer_aide(bool montre)
{
    const int h = twips(kHauteurAide + 300);
    if (montre) {
        Saisie_exo->resize(Saisie_exo->width(), Saisie_exo->height() - h);
        saisie_aide->show();
    } else {
        saisie_aide->hide();
        Saisie_exo->resize(Saisie_exo->width(), Saisie_exo->height() + h);
    }
}

// The box the edit commands act on: the focused one among the title, exercise and help boxes, or
// null when the focus is elsewhere.
QWidget *Editeur::zone_active() const
{
    QWidget *w = focusWidget();
    return w == Saisie_titre || w == Saisie_exo || w == saisie_aide ? w : nullptr;
}

namespace {

// A text cursor's selected text marks line breaks with the paragraph separator; they become CR LF,
// the line end the texts use elsewhere.
QString selection(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLineEdit *>(w))
        return l->selectedText();
    QString t = static_cast<const TexteCp1252 *>(w)->textCursor().selectedText();
    return t.replace(QChar::ParagraphSeparator, kCrLf);
}

// For the line edit, insert replaces the selection; for a text box, inserer does it as one step to
// undo.
void remplacer_selection(QWidget *w, const QString &texte)
{
    if (auto *l = qobject_cast<QLineEdit *>(w)) {
        l->insert(texte); // its validator makes one line of it
        return;
    }
    static_cast<TexteCp1252 *>(w)->inserer(texte);
}

} // namespace

// Cut and Copy are enabled when any of the three boxes has a selection; Paste and file insertion
// need a focused box, Paste also text on the clipboard.
void Editeur::preparer_edition()
{
    const bool choisi =
        Saisie_titre->hasSelectedText() || Saisie_exo->textCursor().hasSelection() || saisie_aide->textCursor().hasSelection();
    btn_couper->setEnabled(choisi);
    Btn_Copier->setEnabled(choisi);
    const bool actif = zone_active() != nullptr;
    const QMimeData *presse_papiers = QGuiApplication::clipboard()->mimeData();
    btn_Coller->setEnabled(actif && presse_papiers && presse_papiers->hasText());
    btn_importer->setEnabled(actif);
}

// dictionnaire_voulu may open a dictionary on the spot, so the wait cursor covers only that call.
// The dictionary may be null when none is installed.
void Editeur::faire_des_trous()
{
    Dictionary *dictionnaire;
    {
        Sablier sablier;
        dictionnaire = orthographe->dictionnaire_voulu();
    }
    QString texte = Saisie_exo->texte();
    // Positions in the dialog's text then match those in the box.
    texte.replace(kCrLf, QStringLiteral("\n")); // one character a line break, as in the text box
    faire_trous dialogue(etat_, texte, dictionnaire, this);
    // A rejected dialog, or one giving back the same text, leaves the box and its undo history
    // alone.
    if (dialogue.exec() != QDialog::Accepted || dialogue.resultat() == texte)
        return;
    // One edit block: Ctrl+Z takes every gap back at once.
    QTextCursor c(Saisie_exo->document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.insertText(dialogue.resultat());
    c.endEditBlock();
}

// Nothing happens with no box focused. The clipboard is cleared before the new text is set.
void Editeur::copier(bool couper)
{
    QWidget *w = zone_active();
    if (!w)
        return;
    QClipboard *presse_papiers = QGuiApplication::clipboard();
    presse_papiers->clear();
    presse_papiers->setText(selection(w));
    if (couper)
        remplacer_selection(w, QString());
}

void Editeur::coller()
{
    if (QWidget *w = zone_active())
        remplacer_selection(w, QGuiApplication::clipboard()->text());
}

// The file is chosen in a dialog, so the box gets the focus back before the text goes in. An
// unreadable file gives an empty text, which still replaces the selection.
void Editeur::inserer_fichier()
{
    QWidget *w = zone_active();
    if (!w)
        return;
    const std::optional<FichierChoisi> choisi = choisir_fichier(ModeOuvre::Inserer);
    if (!choisi)
        return;
    const QString texte = lire_texte(choisi->chemin, choisi->convertir);
    w->setFocus();
    remplacer_selection(w, texte);
}

// A palette click types its character into the focused box, replacing any selection; with no box
// focused nothing happens.
void Editeur::taper_caractere(QChar c)
{
    if (QWidget *w = zone_active())
        remplacer_selection(w, QString(c));
}

} // namespace velm

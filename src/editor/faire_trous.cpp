// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/faire_trous.h"

#include "foundation/etat_partage.h"
#include "foundation/messages.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include <algorithm>

namespace velm {
namespace {

// The seven classes offered as check boxes. Index i here is box coche_classe[i] and caption 421 +
// i, and actualiser ORs the checked entries into OptionsClasses::classes, so the three orders must
// stay the same.
const Classe kClassesProposees[faire_trous::kClasses] = {Classe::Verbe,   Classe::Nom,         Classe::Adjectif,
                                                         Classe::Determinant, Classe::Pronom, Classe::Preposition,
                                                         Classe::Adverbe};
// Tense list entries after "all" (caption 429), captions 430 on.
const Temps kTemps[] = {Temps::Present, Temps::Imparfait, Temps::Futur, Temps::PasseSimple, Temps::ParticipePasse};

// Black on yellow for a gap, black on cyan with a dashed underline for an
// ambiguous word: both far above 4.5:1, and told apart without colour.
QTextCharFormat format_marque(Marque m)
{
    // Only the colours and, for an ambiguous word, the underline are set, so a word marked in the
    // preview keeps the preview's font.
    QTextCharFormat f;
    f.setForeground(qbColor(0));
    f.setBackground(qbColor(m == Marque::Trou ? 14 : 11));
    if (m == Marque::Ambigu) {
        f.setUnderlineStyle(QTextCharFormat::DashUnderline);
        f.setUnderlineColor(qbColor(0));
    }
    return f;
}

// A caption for the footer drawn in the colours of the mark it names. The colours are read back
// from format_marque, so the legend and the preview always agree. The dashed underline shows here
// as a plain style-sheet underline.
QLabel *legende(const QString &texte, Marque m, const char *nom, QWidget *parent)
{
    auto *l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    const QTextCharFormat f = format_marque(m);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; padding: 1px 6px; %3 }")
                         .arg(f.foreground().color().name(), f.background().color().name(),
                              m == Marque::Ambigu ? QStringLiteral("text-decoration: underline;") : QString()));
    return l;
}

} // namespace

// decoupage_ splits the text once, and force_ gets one entry per word of that split, so decoupage_
// must be declared before force_ in the class. force_ holds 0 for a word left to the mode, 1 for a
// word the user forced in and -1 for one forced out. It survives every change of options.
faire_trous::faire_trous(EtatPartage &etat, const QString &texte, Dictionary *dictionnaire, QWidget *parent)
    : QDialog(parent), etat_(etat), texte_(texte), decoupage_(decouper(texte)),
      force_(decoupage_.mots.size(), 0)
{
    setObjectName(QStringLiteral("faire_trous"));
    setWindowTitle(etat.libelle(411));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    if (dictionnaire)
        analyseur_.emplace(*dictionnaire);

    // The object name, and the name a screen reader announces. Spin boxes and the line edit get
    // the caption of the label beside them.
    const auto nommer = [](QWidget *w, const QString &nom, const QString &lu) {
        w->setObjectName(nom);
        w->setAccessibleName(lu);
    };
    const auto coche = [&](const QString &nom, int libelle, bool oui) {
        auto *c = new QCheckBox(etat.libelle(libelle), this);
        nommer(c, nom, c->text());
        c->setChecked(oui);
        return c;
    };
    // setRange comes before setValue because a new QSpinBox holds 0 to 99. Setting a start of 150
    // first would clamp it to 99.
    const auto nombre = [&](const QString &nom, int libelle, int bas, int haut, int valeur) {
        auto *s = new QSpinBox(this);
        nommer(s, nom, etat.libelle(libelle));
        s->setRange(bas, haut);
        s->setValue(valeur);
        return s;
    };
    // The label becomes the widget's buddy, so its mnemonic moves the focus to that widget.
    const auto etiquette = [this](const QString &lu, QWidget *pour) {
        auto *l = new QLabel(lu, this);
        l->setBuddy(pour);
        return l;
    };

    // Every nth word.
    const OptionsRythme r;
    // The rhythm mode is checked at the start, and its boxes take the OptionsRythme defaults.
    mode_rythme = new QRadioButton(etat.libelle(444), this);
    nommer(mode_rythme, QStringLiteral("mode_rythme"), etat.libelle(444));
    mode_rythme->setChecked(true);
    saisie_n = nombre(QStringLiteral("saisie_n"), 412, 3, 15, r.n);
    saisie_depuis = nombre(QStringLiteral("saisie_depuis"), 413, 1, 999, r.depuis);
    saisie_lettres = nombre(QStringLiteral("saisie_lettres"), 414, 1, 30, r.lettres_min);
    saisie_lettres->setSuffix(u' ' + etat.libelle(415));
    coche_noms_propres = coche(QStringLiteral("coche_noms_propres"), 416, r.sauter_noms_propres);
    coche_nombres = coche(QStringLiteral("coche_nombres"), 417, r.sauter_nombres);

    // A list of words.
    mode_liste = new QRadioButton(etat.libelle(418), this);
    nommer(mode_liste, QStringLiteral("mode_liste"), etat.libelle(418));
    saisie_liste = new QLineEdit(this);
    nommer(saisie_liste, QStringLiteral("saisie_liste"), etat.libelle(418));
    coche_casse = coche(QStringLiteral("coche_casse"), 419, false);

    // Word classes.
    mode_classes = new QRadioButton(etat.libelle(420), this);
    nommer(mode_classes, QStringLiteral("mode_classes"), etat.libelle(420));
    for (int i = 0; i < kClasses; ++i)
        coche_classe[i] = coche(QStringLiteral("coche_classe(%1)").arg(i), 421 + i, i == 0);
    liste_temps = new QComboBox(this);
    nommer(liste_temps, QStringLiteral("liste_temps"), etat.libelle(428));
    // This adds size + 1 items. Item 0 is "all" (caption 429) and items 1 to 5 are the tenses,
    // captions 430 to 434. actualiser maps item k > 0 to kTemps[k - 1], so item 3 gives kTemps[2],
    // Futur.
    for (int i = 0; i <= int(std::size(kTemps)); ++i)
        liste_temps->addItem(etat.libelle(429 + i));
    coche_ambigus = coche(QStringLiteral("coche_ambigus"), 435, false);
    note_dictionnaire = new QLabel(etat.libelle(439), this);
    nommer(note_dictionnaire, QStringLiteral("note_dictionnaire"), etat.libelle(439));
    note_dictionnaire->setWordWrap(true);
    // Without a dictionary the class mode cannot be picked, and the note saying why is shown.
    note_dictionnaire->setVisible(!analyseur_);
    mode_classes->setEnabled(bool(analyseur_));

    apercu = new QPlainTextEdit(this);
    nommer(apercu, QStringLiteral("apercu"), etat.libelle(436));
    apercu->setReadOnly(true);
    // A caret to move from word to word and toggle with Space.
    apercu->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    apercu->setFont(windowsFont(QStringLiteral("Arial"), 11));
    setBackgroundColor(apercu, qbColor(15));
    setTextColor(apercu, qbColor(0));
    apercu->setPlainText(texte_);
    // The box itself gets the keys. Its viewport gets the mouse releases and resizes.
    apercu->installEventFilter(this);
    apercu->viewport()->installEventFilter(this);
    // Scrolling brings other words into view, and only words in view carry marks, so they are
    // painted again.
    connect(apercu->verticalScrollBar(), &QScrollBar::valueChanged, this, &faire_trous::peindre);
    auto *etiq_apercu = etiquette(etat.libelle(436), apercu);
    etiq_apercu->setObjectName(QStringLiteral("etiq_apercu"));
    etiq_apercu->setWordWrap(true);

    etiq_compte = new QLabel(this);
    etiq_compte->setObjectName(QStringLiteral("etiq_compte"));
    auto *boutons = new QDialogButtonBox(this);
    boutons->setObjectName(QStringLiteral("boutons"));
    btn_ok = boutons->addButton(etat.libelle(440), QDialogButtonBox::AcceptRole);
    nommer(btn_ok, QStringLiteral("btn_ok"), etat.libelle(440));
    btn_annuler = boutons->addButton(etat.libelle(441), QDialogButtonBox::RejectRole);
    nommer(btn_annuler, QStringLiteral("btn_annuler"), etat.libelle(441));
    btn_ok->setDefault(true);
    connect(boutons, &QDialogButtonBox::accepted, this, &faire_trous::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &faire_trous::reject);

    // Each mode's options under it, indented.
    auto *grille = new QGridLayout;
    // Column 0 is only an indent. Each mode's radio button spans both columns, and its options sit
    // in column 1 below it.
    grille->setColumnMinimumWidth(0, twips(300));
    int ligne = 0;
    // Puts the widgets on one row in column 1 of the next grid row. The stretch keeps them to the
    // left.
    const auto rangee = [&](std::initializer_list<QWidget *> ws) {
        auto *h = new QHBoxLayout;
        for (QWidget *w : ws)
            h->addWidget(w);
        h->addStretch();
        grille->addLayout(h, ligne++, 1);
    };
    grille->addWidget(mode_rythme, ligne++, 0, 1, 2);
    rangee({etiquette(etat.libelle(412), saisie_n), saisie_n, etiquette(etat.libelle(413), saisie_depuis),
            saisie_depuis, etiquette(etat.libelle(414), saisie_lettres), saisie_lettres});
    rangee({coche_noms_propres, coche_nombres});
    grille->addWidget(mode_liste, ligne++, 0, 1, 2);
    {
        auto *h = new QHBoxLayout;
        h->addWidget(saisie_liste, 1);
        h->addWidget(coche_casse);
        grille->addLayout(h, ligne++, 1);
    }
    grille->addWidget(mode_classes, ligne++, 0, 1, 2);
    rangee({coche_classe[0], coche_classe[1], coche_classe[2], coche_classe[3], coche_classe[4], coche_classe[5],
            coche_classe[6]});
    rangee({etiquette(etat.libelle(428), liste_temps), liste_temps, coche_ambigus});
    grille->addWidget(note_dictionnaire, ligne++, 1);

    auto *pied = new QHBoxLayout;
    pied->addWidget(etiq_compte);
    pied->addWidget(legende(etat.libelle(442), Marque::Trou, "legende_trou", this));
    pied->addWidget(legende(etat.libelle(443), Marque::Ambigu, "legende_ambigu", this));
    pied->addStretch();
    pied->addWidget(boutons);

    auto *page = new QVBoxLayout(this);
    page->addLayout(grille);
    page->addWidget(etiq_apercu);
    page->addWidget(apercu, 1);
    page->addLayout(pied);
    resize(twips(10500), twips(8000));

    // Every change of an option chooses again at once.
    for (QRadioButton *b : {mode_rythme, mode_liste, mode_classes})
        connect(b, &QRadioButton::toggled, this, [this](bool oui) {
            if (oui)
                actualiser();
        });
    for (QSpinBox *s : {saisie_n, saisie_depuis, saisie_lettres})
        connect(s, &QSpinBox::valueChanged, this, &faire_trous::actualiser);
    for (QCheckBox *c : {coche_noms_propres, coche_nombres, coche_casse, coche_ambigus})
        connect(c, &QCheckBox::toggled, this, &faire_trous::actualiser);
    for (QCheckBox *c : coche_classe)
        connect(c, &QCheckBox::toggled, this, &faire_trous::actualiser);
    connect(saisie_liste, &QLineEdit::textChanged, this, &faire_trous::actualiser);
    connect(liste_temps, &QComboBox::currentIndexChanged, this, &faire_trous::actualiser);
    // This first run fills marques_ and the count before the dialog shows. peindre leaves the
    // marks until the view's first resize.
    actualiser();
}

// A forced word wins over the mode: force 1 gives true, -1 gives false. Otherwise a word is chosen
// when it is marked Trou, or Ambigu while coche_ambigus is checked. For example, an Ambigu word
// with the box unchecked is false; after a click sets force 1 it is true. marques_ and force_ must
// both have one entry per word.
QList<bool> faire_trous::choisis() const
{
    QList<bool> c(marques_.size());
    const bool ambigus = coche_ambigus->isChecked();
    for (qsizetype i = 0; i < c.size(); ++i)
        c[i] = force_[i] ? force_[i] > 0
                         : marques_[i] == Marque::Trou || (ambigus && marques_[i] == Marque::Ambigu);
    return c;
}

// This enables the chosen mode's options and marks the words again from that mode's current
// settings. force_ is left as it is, so the user's clicks stay.
void faire_trous::actualiser()
{
    // Only the chosen mode's options can be changed.
    for (QWidget *w : {static_cast<QWidget *>(saisie_n), static_cast<QWidget *>(saisie_depuis),
                       static_cast<QWidget *>(saisie_lettres), static_cast<QWidget *>(coche_noms_propres),
                       static_cast<QWidget *>(coche_nombres)})
        w->setEnabled(mode_rythme->isChecked());
    saisie_liste->setEnabled(mode_liste->isChecked());
    coche_casse->setEnabled(mode_liste->isChecked());
    // The class options need both the mode and an analyser. The tense list also needs Verb, class
    // 0, to be checked.
    const bool classes = mode_classes->isChecked() && analyseur_;
    for (QWidget *w : coche_classe)
        w->setEnabled(classes);
    liste_temps->setEnabled(classes && coche_classe[0]->isChecked());
    coche_ambigus->setEnabled(classes);

    const QList<Mot> &mots = decoupage_.mots;
    // The rhythm and list modes give only yes or no per word. Only the class mode can give Ambigu.
    const auto en_marques = [](const QList<bool> &pris) {
        QList<Marque> m;
        m.reserve(pris.size());
        for (bool p : pris)
            m << (p ? Marque::Trou : Marque::Rien);
        return m;
    };
    if (mode_rythme->isChecked()) {
        marques_ = en_marques(choisir_rythme(texte_, mots,
                                             {saisie_n->value(), saisie_depuis->value(), saisie_lettres->value(),
                                              coche_noms_propres->isChecked(), coche_nombres->isChecked()}));
    } else if (mode_liste->isChecked()) {
        marques_ = en_marques(choisir_liste(texte_, mots, lire_liste(saisie_liste->text()), coche_casse->isChecked()));
    } else if (analyseur_) {
        OptionsClasses o;
        // The set of classes starts empty. With no class checked, classes stays empty.
        o.classes = {};
        for (int i = 0; i < kClasses; ++i)
            if (coche_classe[i]->isChecked())
                o.classes |= kClassesProposees[i];
        // Item 0, "all", leaves o.temps at its default.
        if (liste_temps->currentIndex() > 0)
            o.temps = kTemps[liste_temps->currentIndex() - 1];
        marques_ = choisir_classes(texte_, mots, o, *analyseur_);
    } else {
        // No mode applies, so every word is unmarked.
        marques_ = QList<Marque>(mots.size(), Marque::Rien);
    }
    peindre();
}

// An ambiguous word is counted as ambiguous only while it is not chosen. The gap count adds the
// gaps already in the text, decoupage_.trous_existants, to the ones chosen here.
void faire_trous::peindre()
{
    const QList<bool> pris = choisis();
    int trous = 0, ambigus = 0;
    for (qsizetype i = 0; i < pris.size(); ++i) {
        if (pris[i])
            ++trous;
        else if (marques_[i] == Marque::Ambigu)
            ++ambigus;
    }
    etiq_compte->setText(etat_.libelle(437).arg(decoupage_.trous_existants + trous).arg(ambigus));

    // Only the words in view are marked: a giant text costs what shows.
    // Before the first show nothing is in view; the first resize marks it.
    if (!apercu->isVisible())
        return;
    const QWidget *vue = apercu->viewport();
    // The text position at the viewport's top-left corner is the first place in view.
    const int debut = apercu->cursorForPosition(QPoint(0, 0)).position();
    // Before its first layout the view answers the whole text; no screen
    // shows more than this many characters.
    constexpr int kVisiblesMax = 20000;
    const int fin = std::min(apercu->cursorForPosition(QPoint(vue->width(), vue->height())).position(),
                             debut + kVisiblesMax);
    const QList<Mot> &mots = decoupage_.mots;
    const QTextCharFormat trou = format_marque(Marque::Trou), ambigu = format_marque(Marque::Ambigu);
    QList<QTextEdit::ExtraSelection> marques;
    // This finds the first word whose end reaches the start of the view, so a word cut by the top
    // edge is still marked. lower_bound needs mots sorted by position.
    auto i = qsizetype(std::lower_bound(mots.cbegin(), mots.cend(), debut,
                                        [](const Mot &m, int p) { return m.debut + m.longueur < p; })
                       - mots.cbegin());
    // The loop stops at the first word that starts after the end of the view.
    for (; i < mots.size() && mots[i].debut <= fin; ++i) {
        // A chosen word, ambiguous or not, gets the gap format. An unchosen ambiguous word gets
        // the ambiguous format. Other words get nothing.
        if (!pris[i] && marques_[i] != Marque::Ambigu)
            continue;
        QTextCursor c(apercu->document());
        c.setPosition(int(mots[i].debut));
        c.setPosition(int(mots[i].debut + mots[i].longueur), QTextCursor::KeepAnchor);
        marques.append({c, pris[i] ? trou : ambigu});
    }
    // This replaces the whole previous set, so words scrolled out of view lose their marks.
    apercu->setExtraSelections(marques);
}

// mot_a maps a text position to a word index; a position outside every word does nothing. The new
// force is the opposite of what choisis shows now, so a second click on the same word undoes the
// first.
void faire_trous::basculer(qsizetype position)
{
    const std::optional<qsizetype> i = mot_a(decoupage_.mots, position);
    if (!i)
        return;
    force_[*i] = choisis()[*i] ? -1 : 1;
    peindre();
}

bool faire_trous::eventFilter(QObject *objet, QEvent *event)
{
    // Space toggles the word under the caret and is consumed here.
    if (objet == apercu && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        basculer(apercu->textCursor().position());
        return true;
    }
    // A new viewport size changes which words are in view. This also covers the first show.
    if (objet == apercu->viewport() && event->type() == QEvent::Resize)
        peindre();
    if (objet == apercu->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *souris = static_cast<QMouseEvent *>(event);
        // A drag selects text; only a click toggles.
        if (souris->button() == Qt::LeftButton && !apercu->textCursor().hasSelection())
            basculer(apercu->cursorForPosition(souris->position().toPoint()).position());
    }
    // Events go on to the dialog's usual handling, so the box still scrolls, moves its caret and
    // selects.
    return QDialog::eventFilter(objet, event);
}

void faire_trous::accept()
{
    int total = 0;
    // inserer_trous builds the text with the chosen gaps and reports the total number of gaps
    // through total.
    const std::optional<QString> r = inserer_trous(texte_, decoupage_, choisis(), &total);
    // With no result, the warning shows that total and kTrousMax, and the dialog stays open for
    // another choice. resultat_ is set only on success.
    if (!r) {
        message(this, etat_.libelle(438).arg(total).arg(kTrousMax), etat_.libelle(411), Icone::Avertissement);
        return;
    }
    resultat_ = *r;
    QDialog::accept();
}

} // namespace velm

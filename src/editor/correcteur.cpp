// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/correcteur.h"

#include "foundation/etat_partage.h"
#include "foundation/messages.h"
#include "foundation/validateur.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QThreadPool>

#include <algorithm>
#include <chrono>

namespace velm {
namespace {

// The time a turn of the event loop gives to checking: typing and painting
// stay quick whatever the length of the text.
constexpr qint64 kTrancheMs = 8;
// After the first paint, before the dictionary is opened.
constexpr std::chrono::milliseconds kAttenteOuverture(250);
constexpr int kSuggestions = 5;

// Marks a block whose words are still to be checked.
struct AVoir final : QTextBlockUserData {};
// What the last check of a long block found: a key typed in it then has only
// the words around it looked up, not the whole of a megabyte's line.
struct Verifie final : QTextBlockUserData {
    QString texte;
    QList<Mot> inconnus;
    Verifie(QString t, QList<Mot> i) : texte(std::move(t)), inconnus(std::move(i)) {}
};
constexpr qsizetype kBlocLong = 512;

bool a_voir(const QTextBlock &b)
{
    return dynamic_cast<const AVoir *>(b.userData()) != nullptr;
}

QTextCharFormat souligne(bool reponse)
{
    QTextCharFormat f;
    f.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    f.setUnderlineColor(Qt::red);
    if (reponse) // a misspelt answer would mark every pupil wrong
        f.setBackground(QColor(255, 210, 210));
    return f;
}

// The unknown word at that place of the line (from 0), caret just after it
// included.
std::optional<Mot> inconnu_a(Dictionary &d, QStringView ligne, qsizetype p)
{
    for (const Mot &m : mots_inconnus(d, ligne))
        if (m.debut <= p && p <= m.debut + m.longueur)
            return m;
    return std::nullopt;
}

bool touche_menu(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *k = static_cast<QKeyEvent *>(event);
    return k->key() == Qt::Key_Menu || (k->key() == Qt::Key_F10 && k->modifiers() == Qt::ShiftModifier);
}

} // namespace

class Surligneur final : public QSyntaxHighlighter {
public:
    // Given its box's text only with a dictionary: without one, a long text
    // would still be walked block by block for nothing.
    Surligneur(TexteCp1252 *boite, Correcteur &correcteur)
        : QSyntaxHighlighter(static_cast<QObject *>(boite)), boite_(boite), correcteur_(correcteur)
    {
    }

    TexteCp1252 *boite() const { return boite_; }

    // Every block to be checked again, from the first one in sight.
    void tout_revoir()
    {
        if (!document())
            return;
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
            b.setUserData(new AVoir);
        a_voir_ = document()->blockCount();
        reprise_ = boite_->cursorForPosition(QPoint(0, 0)).block().blockNumber();
    }

    // The next block left to check, after the last one taken and round.
    // Asked at every key: with none left, the blocks of a long text are not
    // walked.
    QTextBlock prochain()
    {
        if (!document() || a_voir_ <= 0)
            return {};
        const QTextBlock depart = document()->findBlockByNumber(reprise_);
        for (QTextBlock b = depart; b.isValid(); b = b.next())
            if (a_voir(b))
                return garder(b);
        for (QTextBlock b = document()->begin(); b.isValid() && b != depart; b = b.next())
            if (a_voir(b))
                return garder(b);
        a_voir_ = 0; // the marked blocks the text lost since
        return {};
    }

protected:
    // The block's state is left alone: a change would make Qt highlight the
    // next block too, and so on to the end of a long text.
    void highlightBlock(const QString &texte) override
    {
        Dictionary *d = correcteur_.dictionnaire(); // never null while the box is given
        const bool marque = dynamic_cast<const AVoir *>(currentBlockUserData()) != nullptr;
        if (!correcteur_.a_le_temps()) {
            if (!marque) {
                setCurrentBlockUserData(new AVoir);
                ++a_voir_;
            }
            return;
        }
        if (marque)
            --a_voir_;
        const auto *avant = dynamic_cast<const Verifie *>(currentBlockUserData());
        QList<Mot> inconnus =
            avant ? mots_inconnus_apres(*d, avant->texte, avant->inconnus, texte) : mots_inconnus(*d, texte);
        for (const Mot &m : std::as_const(inconnus))
            setFormat(int(m.debut), int(m.longueur), m.reponse ? reponse_ : mot_);
        setCurrentBlockUserData(texte.size() >= kBlocLong ? new Verifie(texte, std::move(inconnus)) : nullptr);
    }

private:
    QTextBlock garder(const QTextBlock &b)
    {
        reprise_ = b.blockNumber();
        return b;
    }

    TexteCp1252 *boite_;
    Correcteur &correcteur_;
    const QTextCharFormat mot_ = souligne(false), reponse_ = souligne(true);
    int reprise_ = 0;
    // The blocks marked to check, or more: a block removed with its mark
    // is not told.
    int a_voir_ = 0;
};

Correcteur::Correcteur(EtatPartage &etat, QLineEdit *titre, const QList<TexteCp1252 *> &textes, QMenuBar *barre,
                       QObject *parent)
    : QObject(parent), etat_(etat), titre_(titre)
{
    setObjectName(QStringLiteral("orthographe"));
    marque_titre_ = new QAction(titre); // its icon drawn when first shown
    titre->addAction(marque_titre_, QLineEdit::TrailingPosition);
    marque_titre_->setObjectName(QStringLiteral("marque_titre"));
    marque_titre_->setVisible(false);
    connect(marque_titre_, &QAction::triggered, this, [this] { menu_titre(true, {}, true); });
    connect(titre, &QLineEdit::textChanged, this, &Correcteur::verifier_titre);
    titre->installEventFilter(this);

    note_ = new QLabel(barre);
    note_->setObjectName(QStringLiteral("Etiqu_orthographe"));
    note_->setContentsMargins(0, 0, 6, 0);
    note_->hide();
    barre->setCornerWidget(note_, Qt::TopRightCorner);

    for (TexteCp1252 *boite : textes) {
        surligneurs_ << new Surligneur(boite, *this);
        boite->installEventFilter(this);
        boite->viewport()->installEventFilter(this);
    }
    suite_.setSingleShot(true);
    connect(&suite_, &QTimer::timeout, this, &Correcteur::continuer);
}

void Correcteur::suivre_langues(Langues marques)
{
    const QStringList voulus = dictionnaires_voulus(marques, etat_.langue);
    if (voulus == voulus_)
        return;
    voulus_ = voulus;
    // Marks set one by one while an exercise loads ask for one opening; the
    // first waits for the window to be painted.
    if (peint_)
        QTimer::singleShot(0, this, &Correcteur::ouvrir);
}

namespace {

// The first of the wanted dictionaries that opens, with the teacher's own
// words, and the language it is for (the first wanted when none opens).
std::pair<std::shared_ptr<VerdictsRetenus>, QString> ouvrir_premier(const QStringList &voulus)
{
    for (const QString &l : voulus) {
        if (std::unique_ptr<Dictionary> d = openDictionary(l)) {
            for (const QString &mot : lire_mots_perso(fichier_mots_perso()))
                d->accept(mot);
            return {std::make_shared<VerdictsRetenus>(std::move(d)), l};
        }
    }
    return {nullptr, voulus.value(0)};
}

} // namespace

void Correcteur::ouvrir()
{
    const int demande = ++demande_;
    QPointer<Correcteur> moi(this);
    // Opening a dictionary takes a tenth of a second: the window shows and
    // takes keys meanwhile.
    QThreadPool::globalInstance()->start([moi, demande, voulus = voulus_] {
        auto [dictionnaire, langue] = ouvrir_premier(voulus);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [moi, dictionnaire, langue, voulus, demande] {
                if (moi)
                    moi->installer(dictionnaire, langue, voulus, demande);
            },
            Qt::QueuedConnection);
    });
}

Dictionary *Correcteur::dictionnaire_voulu()
{
    if (installes_ != voulus_) {
        // An opening under way is dropped when it comes.
        auto [dictionnaire, langue] = ouvrir_premier(voulus_);
        installer(dictionnaire, langue, voulus_, ++demande_);
    }
    return dictionnaire_.get();
}

void Correcteur::installer(std::shared_ptr<VerdictsRetenus> dictionnaire, const QString &langue,
                           const QStringList &voulus, int demande)
{
    if (demande != demande_)
        return;
    dictionnaire_ = std::move(dictionnaire);
    installes_ = voulus;
    for (Surligneur *s : surligneurs_)
        s->setDocument(dictionnaire_ ? s->boite()->document() : nullptr);
    note_->setText(dictionnaire_ ? QString() : etat_.libelle(604).arg(langue));
    note_->setVisible(!dictionnaire_);
    tout_revoir();
    verifier_titre();
    emit dictionnaire_choisi();
}

bool Correcteur::a_le_temps()
{
    if (!tranche_.isValid()) {
        tranche_.start();
        // The slice ends with this turn of the event loop; what it left is
        // taken up at the next.
        QTimer::singleShot(0, this, [this] {
            tranche_.invalidate();
            if (!a_jour())
                suite_.start();
        });
    }
    return tranche_.elapsed() < kTrancheMs;
}

bool Correcteur::a_jour() const
{
    return std::none_of(surligneurs_.cbegin(), surligneurs_.cend(), [](Surligneur *s) { return s->prochain().isValid(); });
}

void Correcteur::tout_revoir()
{
    for (Surligneur *s : surligneurs_)
        s->tout_revoir();
    continuer();
}

void Correcteur::continuer()
{
    for (Surligneur *s : surligneurs_) {
        for (QTextBlock b = s->prochain(); b.isValid(); b = s->prochain()) {
            if (!a_le_temps())
                return;
            s->rehighlightBlock(b);
        }
    }
}

void Correcteur::verifier_titre()
{
    QStringList inconnus;
    if (dictionnaire_) {
        const QString titre = titre_->text();
        for (const Mot &m : mots_inconnus(*dictionnaire_, titre))
            inconnus << titre.mid(m.debut, m.longueur);
    }
    const QString texte = inconnus.isEmpty() ? QString() : etat_.libelle(603).arg(inconnus.join(QStringLiteral(", ")));
    if (!inconnus.isEmpty() && marque_titre_->icon().isNull())
        marque_titre_->setIcon(titre_->style()->standardIcon(QStyle::SP_MessageBoxWarning));
    marque_titre_->setVisible(!inconnus.isEmpty());
    marque_titre_->setToolTip(texte);
    marque_titre_->setText(texte);
    titre_->setAccessibleDescription(texte);
}

bool Correcteur::eventFilter(QObject *objet, QEvent *event)
{
    if (event->type() == QEvent::Paint && !peint_) {
        peint_ = true;
        // Once the window has settled: an editor opened and closed at once
        // (a glance at an exercise) loads no dictionary, whose tenth of a
        // second of both cores would slow the next window.
        QTimer::singleShot(kAttenteOuverture, this, &Correcteur::ouvrir);
        return false;
    }
    const bool clavier = touche_menu(event);
    if (!clavier && event->type() != QEvent::ContextMenu)
        return false;
    const QPoint ou = clavier ? QPoint() : static_cast<QContextMenuEvent *>(event)->pos();
    const bool par_clavier =
        clavier || static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard;
    if (objet == titre_)
        return menu_titre(par_clavier, ou);
    for (Surligneur *s : surligneurs_) {
        TexteCp1252 *boite = s->boite();
        if (objet == boite || objet == boite->viewport()) {
            // A mouse event on the box itself comes in its own coordinates.
            const QPoint dans_vue = objet == boite ? boite->viewport()->mapFrom(boite, ou) : ou;
            return menu_texte(boite, par_clavier, dans_vue);
        }
    }
    return false;
}

bool Correcteur::menu_texte(TexteCp1252 *boite, bool clavier, QPoint ou)
{
    QTextCursor curseur = clavier ? boite->textCursor() : boite->cursorForPosition(ou);
    const QPoint global =
        boite->viewport()->mapToGlobal(clavier ? boite->cursorRect(curseur).bottomLeft() : ou);
    std::unique_ptr<QMenu> menu(boite->createStandardContextMenu());
    const QTextBlock bloc = curseur.block();
    if (dictionnaire_ && !curseur.hasSelection()) {
        if (const std::optional<Mot> m = inconnu_a(*dictionnaire_, bloc.text(), curseur.positionInBlock())) {
            proposer(menu.get(), bloc.text().mid(m->debut, m->longueur), [boite, bloc, m](const QString &mot) {
                QTextCursor c(bloc);
                c.setPosition(bloc.position() + int(m->debut));
                c.setPosition(bloc.position() + int(m->debut + m->longueur), QTextCursor::KeepAnchor);
                boite->setTextCursor(c);
                boite->inserer(mot); // one step to undo
            });
        }
    }
    menu->exec(global);
    return true;
}

bool Correcteur::menu_titre(bool clavier, QPoint ou, bool depuis_marque)
{
    const QString titre = titre_->text();
    std::unique_ptr<QMenu> menu(titre_->createStandardContextMenu());
    std::optional<Mot> m;
    if (dictionnaire_) {
        m = inconnu_a(*dictionnaire_, titre, clavier ? titre_->cursorPosition() : titre_->cursorPositionAt(ou));
        // From the mark beside the box, the first unknown word.
        if (!m && depuis_marque)
            m = mots_inconnus(*dictionnaire_, titre).value(0);
    }
    if (m && m->longueur > 0) {
        proposer(menu.get(), titre.mid(m->debut, m->longueur), [this, m](const QString &mot) {
            titre_->setSelection(int(m->debut), int(m->longueur));
            titre_->insert(mot);
        });
    }
    menu->exec(titre_->mapToGlobal(clavier ? titre_->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft() : ou));
    return true;
}

void Correcteur::proposer(QMenu *menu, const QString &mot, const std::function<void(const QString &)> &remplacer)
{
    menu->setObjectName(QStringLiteral("menu_orthographe"));
    menu->setWindowTitle(etat_.libelle(606).arg(mot)); // what a screen reader names the menu
    QAction *avant = menu->actions().value(0);
    const ValidateurCp1252 cp1252;
    int n = 0;
    for (QString s : dictionnaire_->suggestions(mot, kSuggestions)) {
        int pos = 0;
        if (cp1252.validate(s, pos) != QValidator::Acceptable)
            continue; // could not be saved
        auto *a = new QAction(s, menu);
        a->setObjectName(QStringLiteral("suggestion(%1)").arg(n++));
        connect(a, &QAction::triggered, this, [remplacer, s] { remplacer(s); });
        menu->insertAction(avant, a);
    }
    if (n == 0) {
        auto *a = new QAction(etat_.libelle(602), menu);
        a->setObjectName(QStringLiteral("sans_suggestion"));
        a->setEnabled(false);
        menu->insertAction(avant, a);
    }
    menu->insertSeparator(avant);
    auto *ignorer = new QAction(etat_.libelle(600), menu);
    ignorer->setObjectName(QStringLiteral("btn_ignorer"));
    connect(ignorer, &QAction::triggered, this, [this, mot] {
        dictionnaire_->accept(mot); // this window's dictionary only
        tout_revoir();
        verifier_titre();
    });
    auto *ajouter = new QAction(etat_.libelle(601), menu);
    ajouter->setObjectName(QStringLiteral("btn_ajouter_dictionnaire"));
    connect(ajouter, &QAction::triggered, this, [this, mot] {
        const QString fichier = fichier_mots_perso();
        if (!ajouter_mot_perso(fichier, mot))
            message(titre_->window(), etat_.libelle(605).arg(fichier), etat_.libelle(330), Icone::Erreur);
        dictionnaire_->accept(mot);
        tout_revoir();
        verifier_titre();
    });
    menu->insertActions(avant, {ignorer, ajouter});
    if (avant)
        menu->insertSeparator(avant);
}

} // namespace velm

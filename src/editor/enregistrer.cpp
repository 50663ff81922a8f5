// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/enregistrer.h"

#include "exercise/exercice.h"
#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/global_ui.h"
#include "foundation/messages.h"
#include "platform/fsnames.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QValidator>

#include <algorithm>

namespace velm {
namespace {

constexpr int kLongueurNom = 12;

bool caractere_admis(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.';
}

// Whatever way text enters the box (a key, a paste of either clipboard, a
// drop, an input method), the box keeps only its allowed characters, in
// upper case: a plain file name.
class ValidateurNom final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        QString nom;
        int curseur = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QString c = input[i].toUpper();
            if (c.size() == 1 && caractere_admis(c[0]))
                nom += c;
            else if (i < pos)
                --curseur;
        }
        input = nom;
        pos = curseur;
        return Acceptable;
    }
};

} // namespace

enregistrer::enregistrer(EtatPartage &etat, const QString &actuel, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), etat_(etat)
{
    setObjectName(QStringLiteral("enregistrer"));
    setWindowTitle(etat.libelle(353));
    setFixedSize(twips(2625), twips(4065));
    setBackgroundColor(this, bgrColor(0x00C0C0C0));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25, true));

    Etiqu_nom = new QLabel(etat.libelle(337), this);
    Etiqu_nom->setObjectName(QStringLiteral("Etiqu_nom"));
    Etiqu_nom->setGeometry(twipsRect(300, 180, 2055, 255));

    saisie_nom = new QLineEdit(this);
    saisie_nom->setObjectName(QStringLiteral("saisie_nom"));
    saisie_nom->setGeometry(twipsRect(300, 540, 2055, 315));
    saisie_nom->setMaxLength(kLongueurNom);
    setTextColor(saisie_nom, bgrColor(0x00800000));
    saisie_nom->setText(nom_de_fichier(actuel).left(kLongueurNom));
    // After the proposal, which stays as the current name is.
    saisie_nom->setValidator(new ValidateurNom(saisie_nom));
    Etiqu_nom->setBuddy(saisie_nom);

    liste_fichiers = new QListWidget(this);
    liste_fichiers->setObjectName(QStringLiteral("liste_fichiers"));
    liste_fichiers->setGeometry(twipsRect(300, 960, 2055, 1980));
    liste_fichiers->addItems(listMatching(dossier_exercices(etat) + u'/', etat.libelle_fichier(808)));
    connect(liste_fichiers, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { saisie_nom->setText(item->text().toUpper()); });

    btn_annuler = new QPushButton(etat.libelle(11), this);
    btn_annuler->setObjectName(QStringLiteral("btn_annuler"));
    btn_annuler->setGeometry(twipsRect(300, 3060, 975, 375));
    btn_ok = new QPushButton(etat.libelle(10), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setGeometry(twipsRect(1380, 3060, 975, 375));
    // Neither is the default: Enter does nothing here.
    for (QPushButton *b : {btn_annuler, btn_ok})
        b->setAutoDefault(false);
    connect(btn_ok, &QPushButton::clicked, this, &enregistrer::valider);
    connect(btn_annuler, &QPushButton::clicked, this, &enregistrer::annuler);

    // Every key of the dialog passes the filter first.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(saisie_nom),
                       static_cast<QWidget *>(liste_fichiers), static_cast<QWidget *>(btn_annuler),
                       static_cast<QWidget *>(btn_ok)})
        w->installEventFilter(this);
    centrer_sur_ecran(this);
}

QString enregistrer::choisir(EtatPartage &etat, const QString &actuel, QWidget *parent)
{
    enregistrer dialogue(etat, actuel, parent);
    dialogue.exec();
    return dialogue.choix();
}

bool enregistrer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *touche = static_cast<QKeyEvent *>(event);
    if (touche->key() == Qt::Key_Escape) {
        annuler();
        return true;
    }
    // A focused button takes Enter as Space; neither is the dialog's default.
    if (auto *bouton = qobject_cast<QPushButton *>(watched)) {
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
            bouton->click();
            return true;
        }
        return false;
    }
    // Keys that type nothing keep their meaning: arrows, Home, End, Delete,
    // Tab, Backspace, Ctrl+A.
    const QString texte = touche->text();
    if (texte.isEmpty() || !texte[0].isPrint() || touche->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString majuscules = texte.toUpper();
    if (!std::all_of(majuscules.cbegin(), majuscules.cend(), caractere_admis))
        return true; // spaces, hyphens, accents: nothing
    if (watched == saisie_nom) {
        saisie_nom->insert(majuscules); // a lower-case letter arrives in upper case
        return true;
    }
    return false;
}

void enregistrer::reject()
{
    annuler(); // the close box, if a window manager draws one
}

void enregistrer::valider()
{
    const QString dossier = dossier_exercices(etat_);
    QString nom = saisie_nom->text().trimmed();
    // Only files with the exercises' extension are listed: a name typed
    // without one, or ending with its dot, gets it.
    if (nom.count(u'.') < nom.size()) {
        if (!nom.contains(u'.'))
            nom += u'.';
        if (nom.endsWith(u'.'))
            nom += etat_.libelle_fichier(801);
    }
    const QString chemin = dossier + u'/' + nom;
    // The path itself, not only the keys: nothing is saved outside the folder.
    if (!dans_le_dossier(chemin, dossier) || (!fichier_existe(chemin) && !nom_creable(chemin))) {
        message(this, etat_.libelle(343), etat_.libelle(330), Icone::Erreur);
        return;
    }
    choix_ = chemin;
    accept();
}

void enregistrer::annuler()
{
    choix_.clear();
    QDialog::reject();
}

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's spelling check: unknown words underlined in the text boxes,
// a mark beside the title, suggestions in the context menus, and a note in
// the menu bar when no dictionary is installed. The dictionary is opened
// behind the window, and a long text is checked a slice at a time.
#include "editor/orthographe.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;

namespace velm {

struct EtatPartage;
class Surligneur;
class TexteCp1252;

class Correcteur final : public QObject {
    Q_OBJECT
public:
    Correcteur(EtatPartage &etat, QLineEdit *titre, const QList<TexteCp1252 *> &textes, QMenuBar *barre,
               QObject *parent);

    // Opens the dictionary the exercise's language marks call for, unless it
    // is the one in use.
    void suivre_langues(Langues marques);
    // A dictionary is in use (false while it is being opened, or missing).
    bool actif() const { return dictionnaire_ != nullptr; }
    // Whether a block may still be checked now: each turn of the event loop
    // has a slice of time, what is left over waits for the next slice.
    bool a_le_temps();
    // Every block of the boxes checked with the dictionary in use.
    bool a_jour() const;
    Dictionary *dictionnaire() const { return dictionnaire_.get(); }
    // The dictionary the language marks call for, opened here and now when
    // it is not yet in use (for a command that needs it at once); null when
    // none is installed.
    Dictionary *dictionnaire_voulu();

signals:
    // The dictionary asked for is in use, or known to be missing.
    void dictionnaire_choisi();

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void ouvrir();
    void installer(std::shared_ptr<VerdictsRetenus> dictionnaire, const QString &langue, const QStringList &voulus,
                   int demande);
    // Checks every block again, those in sight first.
    void tout_revoir();
    void continuer();
    void verifier_titre();
    bool menu_texte(TexteCp1252 *boite, bool clavier, QPoint ou);
    bool menu_titre(bool clavier, QPoint ou, bool depuis_marque = false);
    // Adds the spelling entries for `mot` to the top of the menu.
    void proposer(QMenu *menu, const QString &mot, const std::function<void(const QString &)> &remplacer);

    EtatPartage &etat_;
    QLineEdit *titre_;
    QAction *marque_titre_;
    QLabel *note_;
    QList<Surligneur *> surligneurs_;
    std::shared_ptr<VerdictsRetenus> dictionnaire_;
    QStringList voulus_;
    std::optional<QStringList> installes_; // what the dictionary in use was opened for
    bool peint_ = false; // a text box has been painted
    int demande_ = 0; // the latest opening asked for; earlier ones are dropped
    QElapsedTimer tranche_;
    QTimer suite_; // the next slice of a long check
};

} // namespace velm

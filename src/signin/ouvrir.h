#pragma once
// The exercise list window: the exercises offered to the pupil's group.
#include "groups/reglages.h"

#include <QDialog>

#include <optional>
#include <thread>

class QLabel;
class QListWidget;
class QModelIndex;

namespace velm {

struct EtatPartage;
class Forme;
class LabelBouton;

// Reads the exercise titles behind the main window once a group without an
// exercise list is chosen and none are known yet: its first sign-in then
// shows them at once instead of waiting for thousands of files on a share.
class TitresEnAvance {
public:
    explicit TitresEnAvance(EtatPartage &etat) : etat_(etat) {}
    void lancer();
    // Before a sign-in: the titles read, once the reading has ended.
    void recevoir();

private:
    EtatPartage &etat_;
    QStringList noms_;
    QList<std::optional<QByteArray>> titres_;
    std::jthread lecture_;
};

class ouvrir final : public QDialog {
    Q_OBJECT
public:
    ouvrir(EtatPartage &etat, const QList<Entree> &entrees, QWidget *parent = nullptr);

    // Builds the group's list (its exercise list file, or the whole folder),
    // and lets the pupil choose unless a single exercise is offered. Returns
    // the chosen file name, empty when none.
    static QString choisir(EtatPartage &etat, QWidget *parent = nullptr);
    // The chosen file name, empty when none.
    const QString &choix() const { return choix_; }

    QListWidget *Liste_disponibles;
    LabelBouton *btn_annuler;
    Forme *Forme4;
    QLabel *Etiqu_conseil;

    void done(int resultat) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void remplir(const QList<Entree> &entrees);
    // Reads the first lines of these files again behind the window; the list
    // takes what changed, and the titles are kept for the next sign-in.
    void relire(const QStringList &noms);
    void relecture_finie();
    void choisir_entree(const QModelIndex &index);

    EtatPartage &etat_;
    QList<Entree> entrees_;  // as shown, before sorting
    QStringList fichiers_; // the file of each row, as the folder names it
    QString choix_;
    QStringList noms_relus_;
    QList<std::optional<QByteArray>> titres_relus_;
    std::jthread relecture_;
};

} // namespace velm

#pragma once
// The exercise list window: the exercises offered to the pupil's group.
#include "groups/reglages.h"

#include <QDialog>

#include <functional>
#include <future>
#include <optional>

class QLabel;
class QListWidget;
class QModelIndex;

namespace velm {

struct EtatPartage;
class Forme;
class LabelBouton;

// The exercise folder listed and its titles read on a thread, kept for the
// next sign-in once received: ahead of a class's first sign-in, and behind
// the list window for titles changed since they were read. On a share that
// reading is thousands of waits for the server.
class LectureTitres {
public:
    explicit LectureTitres(EtatPartage &etat) : etat_(etat) {}
    // `fini`, when given, is then called on `contexte`'s thread.
    void lancer(QObject *contexte = nullptr, std::function<void()> fini = {});
    // For the first sign-in of a class without an exercise list, while no
    // titles are known.
    void lancer_en_avance();
    // Waits for the reading started, `fenetre` painting and saying why,
    // keeps its titles and returns the folder's entries; nothing when no
    // reading was started.
    std::optional<QList<Entree>> recevoir(QWidget *fenetre);

private:
    EtatPartage &etat_;
    QStringList noms_;
    QList<std::optional<QByteArray>> titres_;
    std::future<void> lecture_;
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
    // The folder read again behind the window: the list takes what changed.
    void relecture_finie();
    void choisir_entree(const QModelIndex &index);

    QList<Entree> entrees_;  // as shown, before sorting
    QStringList fichiers_; // the file of each row, as the folder names it
    QString choix_;
    LectureTitres relecture_;
};

} // namespace velm

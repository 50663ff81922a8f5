#pragma once
// The main window: title panel, name panel and the frame around the name
// grid. It lives for the whole run; closing it ends the program.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace velm {

struct EtatPartage;
class Forme;
class LabelBouton;
class Ligne;

class Choix_elv final : public QWidget {
    Q_OBJECT
public:
    // Lays out the window on a prepared shared state (see preparer_demarrage).
    explicit Choix_elv(EtatPartage &etat);
    ~Choix_elv() override;

    // Shows the window, seeds the random generator and shows the welcome
    // window; the end of the start-up sequence.
    void demarrer();
    void quitter();
    void a_propos();

    QWidget *support_titre;
    QLabel *dessin_logo;
    QLabel *Etiqu_titre[2];
    QWidget *support_noms;
    QComboBox *Liste_classes;
    LabelBouton *btn_classePrecedente;
    LabelBouton *btn_ClasseSuivante;
    LabelBouton *Etiqu_classe;
    LabelBouton *btn_quitter;
    Forme *Forme2, *Forme3, *Forme4;
    Ligne *Ligne1, *Ligne2, *Ligne3, *Ligne4;
    QLineEdit *saisie_nom;
    QLabel *Etiqu_conseil;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EtatPartage &etat_;
};

} // namespace velm

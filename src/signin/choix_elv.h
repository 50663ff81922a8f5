// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folder signin/: the main window, the welcome window and the exercise list
// window. The top of the program: it calls every other folder, and none
// calls it.
//
// The main window: title panel, name panel with the group controls and the
// grid of 44 names, sign-in and the roster commands. It lives for the whole
// run; closing it ends the program.
#include "groups/groupes.h"
#include "groups/liste_eleves.h"
#include "signin/ouvrir.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace velm {

class splash;

struct EtatPartage;
class CaseNom;
class Forme;
class LabelBouton;
class Ligne;

class Choix_elv final : public QWidget {
    Q_OBJECT
public:
    // Lays out the window on a prepared shared state (see preparer_demarrage).
    explicit Choix_elv(EtatPartage &etat);
    ~Choix_elv() override;

    // Shows the window, seeds the random generator and waits for the welcome
    // window to close, kept above the window when it is on screen already;
    // the end of the start-up sequence.
    void demarrer(splash &accueil);
    // Closes the window; the daily summary comes first when a journal exists.
    void quitter();
    void a_propos();

    QWidget *support_titre;
    LabelBouton *dessin_logo;
    QLabel *Etiqu_titre[2];
    QWidget *support_noms;
    QComboBox *Liste_classes;
    LabelBouton *btn_classePrecedente;
    LabelBouton *btn_ClasseSuivante;
    LabelBouton *Etiqu_classe;
    LabelBouton *btn_quitter;
    LabelBouton *btn_resultats_classe; // ours: the whole group's results (Ctrl+R)
    Forme *Forme2, *Forme3, *Forme4;
    Ligne *Ligne1, *Ligne2, *Ligne3, *Ligne4;
    QLineEdit *saisie_nom;
    QLabel *Etiqu_conseil;
    CaseNom *btn_nom[kCases];

    int num_eleve = -1; // the current slot, -1 when none
    // The pupil of slot k, as the roster holds it.
    const Fiche &fiche(int k) const { return fiches_[k]; }

    // Groups.
    void remplir_liste_groupes();
    void montrer_liste_groupes(const ListeGroupes &liste);
    void choisir_groupe(int position); // an entry of Liste_classes is selected
    void charger_groupe();
    // What follows a group shown: the arrows, and its titles read ahead.
    void groupe_montre();
    void actualiser_navigation();
    void groupe_precedent();
    void groupe_suivant();
    // The group label command: the settings window of group num_groupe
    // behind confirmer, then the group list and the group read again.
    void reglages_groupe();
    int position_groupe() const { return position_; }
    // The exercise folder's titles, read ahead and kept between sign-ins.
    LectureTitres &titres() { return titres_; }

    // The grid and the roster.
    // The roster and settings of group `position` of the list; false when
    // its roster cannot be read.
    bool lire_groupe(int position);
    // The same from what was read; false without a roster.
    bool poser_groupe(int position, const GroupeLu &lu);
    void ecrire_eleve();
    void selectionner_eleve(int k);
    void deselectionner();
    void masquer_mot_passe();
    void liberer_case();
    void valider_saisie_nom();
    void supprimer_eleve();
    void montrer_mot_passe();
    void effacer_mot_passe_eleve();
    void connecter_eleve();
    void voir_resultats();
    // The whole group's results, behind confirmer as the group settings.
    void resultats_de_la_classe();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void installer_groupes();
    void preparer_groupes();
    // A new group's roster file, then its settings offered; false when the
    // file could not be made.
    bool creer_groupe(int numero);
    // The group list read again, group `numero` chosen in it.
    void relire_groupes(int numero);
    void appui_case(int k, Qt::MouseButton bouton);
    void double_clic_case(int k);
    void ouvrir_saisie(int k);
    bool touche_grille(int touche);
    // An arrow on a focused slot moves the focus to its neighbour.
    bool fleche_grille(CaseNom *c, int touche);
    bool mot_passe_eleve(bool enseignant_admis);
    QString fichier_roster() const;

    EtatPartage &etat_;
    QList<Groupe> groupes_;
    Fiches fiches_;   // the 44 pupils of the group shown
    int montre_ = -1; // the slot that shows its password, -1 when none
    int position_ = -1; // of the current group in groupes_ and Liste_classes
    LectureTitres titres_; // the exercise folder's, kept from one sign-in to the next
    bool lire_apres_peinture_ = false; // the titles are read once the window shows
};

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The group settings window: the current group's name, passwords and
// options, the exercises offered to it, and the bank of exercises itself
// (new, edit, view, erase, print). It writes the settings file and the
// exercise list file only when closed with its OK button.
#include "groups/reglages.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;

namespace velm {

struct EtatPartage;
class Forme;
class LabelBouton;
class Ligne;

class parametres final : public QDialog {
    Q_OBJECT
public:
    // Loads the window on group num_groupe; also sets option_son and
    // option_journal when the group has an exercise list file.
    explicit parametres(EtatPartage &etat, QWidget *parent = nullptr);

    LabelBouton *Btn_imprimer;
    LabelBouton *Btn_ImprimerSelection;
    LabelBouton *Btn_feuille;
    LabelBouton *Btn_profils; // the reading profiles window
    LabelBouton *Btn_exporter;
    LabelBouton *btn_effacer;
    LabelBouton *btn_nouveau;
    LabelBouton *btn_ok;
    // Sorted lists that allow extended selections; they show source() and
    // retenus().
    QListView *Liste_source;
    QLabel *Etiqu_NomGroupe;
    QLineEdit *Saisie_NomGroupe;
    QLabel *etiqu_source;
    QLabel *Etiqu_retenus;
    QLabel *Etiquette1, *Etiquette2;
    LabelBouton *btn_ajouter;
    LabelBouton *btn_retirer;
    QListView *Liste_retenus;
    QCheckBox *Coche_impression;
    QLabel *Etiqu_cocheImpression;
    QLineEdit *saisie_motPasse;
    QLabel *etiqu_motPasse;
    QCheckBox *Coche_motPasse;
    QLabel *Etiqu_Coche_MotPasse;
    QCheckBox *Coche_son;
    QLabel *Etiqu_Coche_Son;
    QCheckBox *Coche_MotPasseEleve;
    QLabel *Etiqu_Coche_MotPasseEleve;
    QLabel *Etiqu_conseil;

    // What the lists show, in their order.
    QStringList source() const { return lignes(source_); }
    QStringList retenus() const { return lignes(retenus_); }

    void lire_parametres();
    // False, writing nothing, when the file is read-only or cannot be written.
    bool ecrire_parametres();
    void lire_retenus();
    bool ecrire_retenus();
    void remplir_source();
    void compter_listes();

    void ajouter();  // btn_ajouter: selected entries down into Liste_retenus
    void retirer();  // btn_retirer: selected entries up into Liste_source
    void nouveau();
    void effacer();
    void imprimer();
    void imprimer_selection();
    // A worksheet of the exercises selected in either list, or of the
    // whole offered list when nothing is selected.
    void imprimer_feuille();
    // The same exercises to other programs' formats.
    void exporter();
    void valider(); // btn_ok

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cocher_mot_passe(bool coche);
    void deplacer(QListView *de_liste, QList<Entree> &de, QListView *vers_liste, QList<Entree> &vers);
    void modifier(const Entree &entree);  // double click in Liste_source
    void consulter(const Entree &entree); // double click in Liste_retenus
    // Lists the folder again, and reads the chosen list back from its file
    // unless that file could not be written.
    void recharger(bool relire_retenus);
    bool ecrire_retenus_ou_signaler();
    // The selected entries of Liste_source, in list order.
    QList<Entree> selection_source() const;
    // Selected in either list, or the whole offered list when nothing is.
    QList<Entree> entrees_choisies() const;
    bool ecrire_rapport(const QByteArray &octets);

    EtatPartage &etat_;
    QList<Entree> source_, retenus_;
};

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exercise editor: a title, the text with its gaps, a help text and the
// display options of one exercise file, written, opened, imported from a
// text file or only looked at.
#include "editor/ouvre.h"
#include "exercise/exercice.h"

#include <QDialog>

#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;

namespace velm {

struct EtatPartage;
class Correcteur;
class Forme;
class LabelBouton;
class TexteCp1252;

// A new exercise, an exercise to edit, or one only looked at.
enum class ModeEditeur { Nouveau, Modifier, Consulter };

class Editeur final : public QDialog {
    Q_OBJECT
public:
    // `chemin` is the exercise to edit or look at. Shown with exec().
    Editeur(EtatPartage &etat, ModeEditeur mode, const QString &chemin = {}, QWidget *parent = nullptr);

    // Where Save writes: the file opened, New's free name, or Save as's.
    const QString &chemin() const { return chemin_; }
    ModeEditeur mode() const { return mode_; }

    static constexpr int kCaracteres = 12;

    QMenuBar *barre_menus;
    QWidget *support_editeur;
    QLabel *Etiqu_titre;
    QLineEdit *Saisie_titre;
    QLabel *Etiqu_explic;
    TexteCp1252 *Saisie_exo;
    QLabel *Etiqu_aide;
    TexteCp1252 *saisie_aide;
    Forme *cadre_car[kCaracteres];
    LabelBouton *btn_car[kCaracteres];
    QCheckBox *coche_aide;
    Correcteur *orthographe;

    QMenu *Menu_Fichier;
    QAction *btn_Nouveau, *btn_ouvrir, *btn_import, *m_t1, *Btn_Enregistrer, *Btn_Enregistrersous, *btn_feuille,
        *m_t2, *btn_Quitter;
    QMenu *M_Edition;
    QAction *btn_couper, *Btn_Copier, *m_t3, *btn_Coller, *btn_importer, *btn_trous;
    QMenu *M_Police;
    QAction *btn_police[3], *mc, *btn_gras, *mb, *btn_taille[3], *m_t4, *btn_allemand, *btn_espagnol,
        *btn_francais;

    // The document commands. Each returns whether it went through.
    bool nouveau();
    void ouvrir();
    void importer();
    bool enregistrer_exercice() { return enregistrer_vers(chemin_); }
    // Writes the exercise to that file; false, with a message, when it fails.
    bool enregistrer_vers(const QString &chemin);
    void enregistrer_sous();
    // Opens the gap dialog over the text; its gaps go in as one undo step.
    void faire_des_trous();
    void quitter();
    // A worksheet of the exercise as the window shows it, saved or not.
    void imprimer_feuille();
    // Loads an exercise file over what the window shows; `convertir` reads
    // it as DOS text. A file that cannot be read changes nothing.
    void charger_exercice(const QString &chemin, bool convertir);

    // The display options, as the Format menu sets them.
    void choisir_police(int index);
    void basculer_gras();
    void choisir_taille(int index);
    void basculer_langue(Langue langue);
    const ExerciceEdite &options() const { return options_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // The import dialog in open or import mode; nothing after Cancel.
    std::optional<FichierChoisi> choisir_fichier(ModeOuvre mode);
    void preparer_menus();
    void legender(int titre);
    void preparer_edition();
    QWidget *zone_active() const;
    void copier(bool couper);
    void coller();
    void inserer_fichier();
    void taper_caractere(QChar c);
    void montrer_aide(bool montre);
    void appliquer(const ExerciceEdite &lu);
    // Sets the marks to those of `voulu` through the Format operations.
    void regler_marques(const ExerciceEdite &voulu);
    // The text box's font, from the marks.
    void suivre_options();
    ExerciceEdite exercice() const;

    EtatPartage &etat_;
    const ModeEditeur mode_;
    QString chemin_;
    ExerciceEdite options_; // the marks: font, bold, size, languages
    // Opened at the first use and kept while its language stays.
};

} // namespace velm

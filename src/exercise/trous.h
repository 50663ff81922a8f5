// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cloze exercise window: the text laid out with a box in place of each
// gap, the score bar, the clock, check, help, give up and quit, which records
// the result.
#include "exercise/profils.h"
#include "exercise/lecture.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QStringList>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;

namespace velm {

struct EtatPartage;
struct Exercice;
struct Trou;
class Partie;
class Forme;
class LabelBouton;
class Speaker;
class aide;
class TexteProfil;

class trous final : public QDialog {
    Q_OBJECT
public:
    // Opens the exercise file and runs the window; an exercise that cannot
    // be read or laid out is refused with a message.
    static void executer(EtatPartage &etat, const QString &chemin, QWidget *parent = nullptr);

    // Loads the window on an exercise that is known to lay out (no defaut),
    // as the pupil's reading profile shows it when there is one.
    trous(EtatPartage &etat, const Exercice &exercice, QWidget *parent = nullptr,
          const std::optional<ProfilLecture> &profil = std::nullopt);
    ~trous() override;

    QWidget *support_titre;
    QLabel *Etiqu_titre[2];
    QWidget *support_exo;
    QLabel *Etiqu_conseil;
    QWidget *Image2;
    QLabel *Etiqu_b[8];
    QLabel *Etiqu_bil[8];
    QPushButton *btn_aide, *btn_abandonner, *btn_verifier, *btn_quitter;
    LabelBouton *btn_car[8];
    LabelBouton *btn_ecouter;
    Forme *cadre_car[8];
    QList<QLabel *> texte;
    QList<QLineEdit *> trou;
    QTimer *chrono;
    aide *fenetre_aide = nullptr;

    void verifier();
    void abandonner();
    void demander_aide();
    void quitter();
    // Reads the text aloud from the start, or from the sentence of the gap
    // last in focus once the pupil has typed; while reading, stops (F9).
    void ecouter();
    // Reads the help text aloud; while reading, stops (Shift+F9).
    void ecouter_aide();
    // Whether this pupil may have the text read aloud, and slower than usual.
    void regler_lecture(bool permise, bool lente = false);

    // Every way out: the clock stops and the window hides at once, so the
    // window underneath repaints before anything else.
    void done(int resultat) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void agrandir_palette(int taille);
    // What every gap box shares: the width of the widest answer as drawn, in
    // twips, and the length of the longest one.
    struct Gabarit {
        int largeur = 0;
        qsizetype longueur = 0;
    };
    Gabarit relever_reponses(const QList<Trou> &liste);
    void afficher_bilan();
    QStringList tapees() const;
    void disposer_texte(const QString &texte, const Gabarit &gabarit);
    void poser_trous(const QString &texte, const QList<QPoint> &places, const Gabarit &gabarit, int hauteur);
    void inserer(QChar c);
    void avancer(bool suivant);
    void terminer(); // only Quit is left
    void lire(QList<PhraseLue> phrases, qsizetype depuis, bool du_texte);
    void lire_suivante();
    void arreter_lecture();
    void montrer_voix();
    void surligner(bool oui);

    EtatPartage &etat_;
    std::unique_ptr<Partie> partie_;
    QString son_juste_, son_faux_;
    QWidget *zone_texte_; // holds the words and boxes, in the exercise's font
    // With a reading profile: the layer drawing the text, and its scrolling.
    TexteProfil *texte_profil_ = nullptr;
    QScrollArea *defilement_ = nullptr;
    QLineEdit *dernier_trou_ = nullptr; // the gap that had the focus last
    bool verification_ = false;

    QString texte_exercice_;
    std::optional<QString> aide_;
    QList<qsizetype> debuts_; // where each of texte starts in the text
    Speaker *voix_;
    bool lecture_permise_ = true, lecture_lente_ = false;
    QList<PhraseLue> a_lire_;
    qsizetype phrase_lue_ = -1; // -1: not reading
    bool lecture_du_texte_ = false; // not the help: its sentences show
};

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Faire des trous": the editor's dialog that chooses words of the text
// (every nth word, words of a list, word classes) and shows them in a
// preview, where a click or Space on a word adds or removes its gap.
#include "editor/trouer.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace velm {

struct EtatPartage;

class faire_trous final : public QDialog {
    Q_OBJECT
public:
    // `texte` has "\n" line ends; without a dictionary the choice by word
    // class is unavailable. Shown with exec().
    faire_trous(EtatPartage &etat, const QString &texte, Dictionary *dictionnaire, QWidget *parent = nullptr);

    // The text with its new gaps, once accepted.
    const QString &resultat() const { return resultat_; }

    static constexpr int kClasses = 7;

    QRadioButton *mode_rythme, *mode_liste, *mode_classes;
    QSpinBox *saisie_n, *saisie_depuis, *saisie_lettres;
    QCheckBox *coche_noms_propres, *coche_nombres;
    QLineEdit *saisie_liste;
    QCheckBox *coche_casse;
    QCheckBox *coche_classe[kClasses];
    QComboBox *liste_temps;
    QCheckBox *coche_ambigus;
    QLabel *note_dictionnaire;
    QPlainTextEdit *apercu;
    QLabel *etiq_compte;
    QPushButton *btn_ok, *btn_annuler;

    // What each word of the preview is now: chosen, and ambiguous.
    QList<bool> choisis() const;
    const QList<Marque> &marques() const { return marques_; }

    void accept() override;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    // Chooses again from the mode and its options, then repaints.
    void actualiser();
    void peindre();
    void basculer(qsizetype position);

    EtatPartage &etat_;
    const QString texte_;
    const Decoupage decoupage_;
    std::optional<Analyseur> analyseur_;
    QList<Marque> marques_;     // what the mode chose
    QList<signed char> force_;  // the teacher's clicks: 1 a gap, -1 none, 0 as the mode says
    QString resultat_;
};

} // namespace velm

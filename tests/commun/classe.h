// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A group's files for the class overview: roster, exercise list, exercise
// files and result files, written into a temporary installation.
#include "commun/fichiers.h"
#include "exercise/exercice.h"
#include "exercise/resultats.h"
#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "groups/reglages.h"
#include "platform/codepage.h"
#include "groups/groupes.h"

#include <QDir>
#include <QRandomGenerator>

// A result line: date, title, then gaps, right, helps, wrong, seconds.
inline QString ligne_resultat_test(const QString &date, const QString &titre, int t, int b, int a, int f, int s)
{
    return velm::ligne_resultat({date, titre, t, b, a, f, s});
}

inline void ecrire_texte(const QString &chemin, const QStringList &lignes)
{
    ecrire(chemin, velm::toCp1252(lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// Group 00: five pupils in slots 0, 1, 3, 4 and 5 (slot 2 empty); a list of
// four exercises, two of them titled "Conjugaison", one whose title holds
// double quotes; attempts with helps and give-ups, a title no longer in the
// list, two damaged lines, and no result file for Adam (slot 1).
inline void ecrire_classe_exemple(const velm::EtatPartage &etat)
{
    using velm::entree_exercice;
    const QString exos = velm::dossier_exercices(etat) + u'/';
    QDir().mkpath(exos);
    const QList<std::pair<QString, QString>> exercices = {{u"Conjugaison"_qs, u"CONJ1.TRO"_qs},
                                                          {u"Conjugaison"_qs, u"CONJ2.TRO"_qs},
                                                          {u"Le \"chat\" noir"_qs, u"CHAT.TRO"_qs},
                                                          {u"Les animaux"_qs, u"ANIMAUX.TRO"_qs}};
    QStringList entrees;
    for (const auto &[titre, nom] : exercices) {
        ecrire_texte(exos + nom, {titre, u"Le <chat> dort."_qs});
        entrees << entree_exercice(velm::oter_caractere(titre, u'"'), nom);
    }
    ecrire(velm::fichier_liste_exercices(etat, 0), velm::octets_liste_exercices({1, 0}, entrees));

    QByteArray roster;
    for (const char *nom : {"Zo\xe9", "Adam", "", "\xc9lodie", "bruno", "Chlo\xe9; \"C\""})
        roster += enregistrement(nom);
    ecrire(velm::fichier_liste_eleves(etat, 0), roster.leftJustified(792, ' '));

    const auto resultats = [&](int k, const QStringList &lignes) {
        ecrire_texte(etat.chemin_bilan + velm::fichier_resultats_eleve(etat, 0, k), lignes);
    };
    resultats(0, {ligne_resultat_test(u"26-01-05"_qs, u"Les animaux"_qs, 10, 8, 0, 3, 120),
                  ligne_resultat_test(u"26-01-12"_qs, u"Les animaux"_qs, 10, 10, 1, 0, 90),
                  ligne_resultat_test(u"26-01-13"_qs, u"Conjugaison"_qs, 6, 5, 0, 2, 200),
                  u"26-01-14|d\xe9truit"_qs,
                  ligne_resultat_test(u"26-01-15"_qs, u"Le \"chat\" noir"_qs, 4, 4, 0, 0, 30),
                  ligne_resultat_test(u"25-12-01"_qs, u"Ancien exercice"_qs, 3, 3, 0, 0, 40)});
    resultats(3, {ligne_resultat_test(u"26-01-05"_qs, u"Les animaux"_qs, 10, 10, 0, 0, 60),
                  ligne_resultat_test(u"26-01-06"_qs, u"Les animaux"_qs, 10, 10, 2, 1, 70),
                  ligne_resultat_test(u"26-01-07"_qs, u"Conjugaison"_qs, 6, 6, 0, 0, 80)});
    QString abime = ligne_resultat_test(u"26-01-08"_qs, u"Les animaux"_qs, 10, 9, 0, 1, 50);
    abime.replace(60, 4, u"abcd"_qs);
    resultats(4, {ligne_resultat_test(u"26-01-05"_qs, u"Les animaux"_qs, 10, 4, 0, 6, 300), abime});
    resultats(5, {ligne_resultat_test(u"26-01-05"_qs, u"Les animaux"_qs, 10, 6, 0, 4, 100),
                  ligne_resultat_test(u"25-11-01"_qs, u"Ancien exercice"_qs, 3, 2, 0, 1, 50),
                  ligne_resultat_test(u"25-11-02"_qs, u"Autre ancien"_qs, 1, 1, 0, 0, 10)});
}

// Group 00 of `eleves` pupils with `lignes` results each over `exercices`
// exercises of the list (a few titles outside it), random but repeatable.
inline void ecrire_grande_classe(const velm::EtatPartage &etat, int eleves, int lignes, int exercices)
{
    const QString exos = velm::dossier_exercices(etat) + u'/';
    QDir().mkpath(exos);
    QStringList entrees;
    for (int i = 0; i < exercices; ++i) {
        const QString titre = QStringLiteral("Exercice %1").arg(i, 3, 10, QLatin1Char('0'));
        const QString nom = QStringLiteral("E%1.TRO").arg(i, 3, 10, QLatin1Char('0'));
        ecrire_texte(exos + nom, {titre, u"Le <chat> dort."_qs});
        entrees << velm::entree_exercice(titre, nom);
    }
    ecrire(velm::fichier_liste_exercices(etat, 0), velm::octets_liste_exercices({1, 0}, entrees));
    QByteArray roster;
    for (int k = 0; k < eleves; ++k)
        roster += enregistrement("El\xe8ve " + QByteArray::number(k + 1));
    ecrire(velm::fichier_liste_eleves(etat, 0), roster.leftJustified(792, ' '));
    QRandomGenerator hasard(20);
    for (int k = 0; k < eleves; ++k) {
        QStringList l;
        for (int i = 0; i < lignes; ++i) {
            const int ex = hasard.bounded(exercices + 5); // a few beyond the list
            const int trous = 5 + ex % 15, justes = hasard.bounded(trous + 1);
            l << ligne_resultat_test(QStringLiteral("26-%1-%2").arg(1 + i * 12 / lignes, 2, 10, QLatin1Char('0'))
                                         .arg(1 + hasard.bounded(28), 2, 10, QLatin1Char('0')),
                                     QStringLiteral("Exercice %1").arg(ex, 3, 10, QLatin1Char('0')), trous, justes,
                                     hasard.bounded(3), trous - justes, hasard.bounded(600));
        }
        ecrire_texte(etat.chemin_bilan + velm::fichier_resultats_eleve(etat, 0, k), l);
    }
}

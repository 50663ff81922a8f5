// SPDX-License-Identifier: GPL-3.0-or-later
// Run by the package test, as an ordinary account of the group velm, against
// the installed program's folders: what a teacher's account does through the
// program's own readers and writers. Skipped unless VELM_INSTALLE names the
// installed application folder.
#include "exercise/bibliotheque.h"
#include "exercise/exercice.h"
#include "exercise/resultats.h"
#include "foundation/c_fic.h"
#include "foundation/demarrage.h"
#include "groups/reglages.h"
#include "platform/sharing.h"
#include "groups/groupes.h"
#include "groups/liste_eleves.h"

#include "commun/fichiers.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace velm;

class tst_installe : public QObject {
    Q_OBJECT

    EtatPartage etat;

    // Made by the program, its group's to share, nobody else's.
    static void partage_avec_le_groupe(const QString &chemin)
    {
        struct stat s {};
        QCOMPARE(::stat(QFile::encodeName(chemin).constData(), &s), 0);
        QCOMPARE(s.st_mode & 0777, mode_t(0660));
        QCOMPARE(QFileInfo(chemin).group(), QStringLiteral("velm"));
    }

private slots:
    void initTestCase()
    {
        const QString appli = qEnvironmentVariable("VELM_INSTALLE");
        if (appli.isEmpty())
            QSKIP("VELM_INSTALLE is not set: the package test runs this on an installed package");
        QVERIFY2(::geteuid() != 0, "must run as an ordinary account");
        shareNewFilesWithGroup();
        QCOMPARE(preparer_demarrage(etat, appli), EchecDemarrage::Aucun);
        QCOMPARE(QFileInfo(etat.chemin_groupes).canonicalFilePath(), QStringLiteral("/var/lib/velm/_groupes"));
        QCOMPARE(QFileInfo(etat.chemin_bilan).canonicalFilePath(), QStringLiteral("/var/lib/velm/_bilan"));
        QCOMPARE(QFileInfo(dossier_exercices(etat)).canonicalFilePath(), QStringLiteral("/var/lib/velm/EXO"));
    }

    void exercise()
    {
        // The samples are there, every exercise may be changed, and a new
        // one is written, read, erased.
        const QList<Entree> entrees = lister_entrees(etat);
        QVERIFY(entrees.size() >= 3);
        for (const Entree &entree : entrees) {
            const QString f = dossier_exercices(etat) + u'/' + entree.fichier;
            QVERIFY2(QFileInfo(f).isWritable(), qPrintable(f));
        }
        const QString chemin = dossier_exercices(etat) + QStringLiteral("/ESSAI.TRO");
        const QByteArray octets = octets_exercice({QStringLiteral("Le chat"), QStringLiteral("Le <chat> dort."),
                                                   {}, {}, false, {}, {}});
        QVERIFY(remplacer_fichier(chemin, octets));
        partage_avec_le_groupe(chemin);
        QCOMPARE(lire(chemin), octets);
        QVERIFY(lignes(lister_entrees(etat)).join(u'\n').contains(QStringLiteral("ESSAI.TRO")));
        QVERIFY(supprimer_fichier(chemin));
        QVERIFY(!QFileInfo::exists(chemin));
    }

    // The library, read-only beside the program, from which a teacher's
    // account copies an exercise into the shared folder.
    void library()
    {
        const QString bibliotheque = dossier_bibliotheque(etat);
        QCOMPARE(QFileInfo(bibliotheque).canonicalFilePath(), QStringLiteral("/usr/share/velm/bibliotheque"));
        QVERIFY(niveaux_bibliotheque(bibliotheque).contains(QStringLiteral("cp-ce1")));
        const QString source = bibliotheque + QStringLiteral("/cp-ce1/SON_OU.TRO");
        QVERIFY(!QFileInfo(source).isWritable());
        QRandomGenerator hasard(1);
        const std::optional<QString> nom =
            copier_exercice(source, dossier_exercices(etat), etat.libelle_fichier(801), hasard);
        QVERIFY(nom);
        const QString copie = dossier_exercices(etat) + u'/' + *nom;
        partage_avec_le_groupe(copie);
        QCOMPARE(lire(copie), lire(source));
        QVERIFY(supprimer_fichier(copie));
    }

    void classAndResult()
    {
        const int num = 42;
        QVERIFY(creer_groupe(etat, num));
        const QString roster = fichier_liste_eleves(etat, num);
        partage_avec_le_groupe(roster);
        QVERIFY(ecrire_fiche(roster, 0, u"Alice", u"abc"));
        QCOMPARE(lire_liste_eleves(roster).value()[0].nom, QStringLiteral("Alice"));

        etat.num_groupe = num;
        etat.fichier_resultats = fichier_resultats_eleve(etat, num, 0);
        const Resultat r{QStringLiteral("26-12-13"), QStringLiteral("un résultat"), 3, 2, 0, 1, 40};
        QVERIFY(enregistrer_resultat(etat, r).fichier_resultats == Ecriture::Ecrite);
        const QString resultats = etat.chemin_bilan + etat.fichier_resultats;
        partage_avec_le_groupe(resultats);
        QVERIFY(lire(resultats).contains("un r\xe9sultat"));
        // Erasing the line rewrites the file; erasing the class removes it.
        QVERIFY(modifier_fichier(resultats, [](const auto &) { return std::optional<QByteArray>(QByteArray()); }));
        QCOMPARE(lire(resultats), QByteArray());
        QVERIFY(supprimer_fichier(resultats));
        QVERIFY(supprimer_fichier(roster));
    }
};

QTEST_GUILESS_MAIN(tst_installe)
#include "tst_installe.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The library that comes with the program: every exercise reads without a
// defect, is written as the editor writes, is passed with its own answers,
// and holds only words the dictionary of its language knows; and a copy
// into the exercise folder never takes an existing file's name.
#include "exercise/bibliotheque.h"
#include "exercise/exercice.h"
#include "exercise/partie.h"
#include "foundation/c_fic.h"
#include "foundation/scaption1.h"
#include "platform/spelling.h"

#include "commun/fichiers.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

using namespace velm;

namespace {

const QString kBibliotheque = QStringLiteral(VELM_DATA_DIR "/bibliotheque");

// One row per exercise of the library, named by its level and file.
void lignes_bibliotheque()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("niveau");
    for (const QString &niveau : niveaux_bibliotheque(kBibliotheque))
        for (const QString &nom : QDir(kBibliotheque + u'/' + niveau).entryList(QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(niveau + u'/' + nom)) << kBibliotheque + u'/' + niveau + u'/' + nom << niveau;
}

Catalogue polices()
{
    Catalogue c;
    c.ajouter_contenu("377 Arial\r\n378 Times New Roman\r\n379 Courier New\r\n");
    return c;
}

} // namespace

class TestBibliotheque : public QObject {
    Q_OBJECT
private slots:
    // The levels are the folders alone (the README is no level), each with
    // its exercises.
    void levels()
    {
        QCOMPARE(niveaux_bibliotheque(kBibliotheque),
                 (QStringList{"6e-3e", "ce2-cm2", "cp-ce1", "english"}));
        int total = 0;
        for (const QString &niveau : niveaux_bibliotheque(kBibliotheque)) {
            const int n = int(QDir(kBibliotheque + u'/' + niveau).entryList(QDir::Files).size());
            QVERIFY2(n >= 10, qPrintable(niveau));
            total += n;
        }
        QVERIFY(total >= 60);
        QVERIFY(QFileInfo(kBibliotheque + QStringLiteral("/README")).isFile());
        QVERIFY(niveaux_bibliotheque(kBibliotheque + QStringLiteral("/absent")).isEmpty());
    }

    void readsAndIsPassedWithItsAnswers_data() { lignes_bibliotheque(); }
    void readsAndIsPassedWithItsAnswers()
    {
        QFETCH(QString, chemin);
        QFETCH(QString, niveau);
        const std::optional<Exercice> e = lire_exercice(chemin, polices());
        QVERIFY(e);
        QCOMPARE(refus_exercice(e), 0);
        QVERIFY(!e->titre.isEmpty() && e->titre.size() <= 45);
        QVERIFY(e->aide && !e->aide->trimmed().isEmpty());
        QVERIFY(e->trous.size() >= 4);
        // No stray chevron outside the gaps, which the window would show.
        QString reste = e->texte;
        for (qsizetype i = e->trous.size() - 1; i >= 0; --i)
            reste.remove(e->trous[i].ouvre, e->trous[i].ferme - e->trous[i].ouvre + 1);
        QVERIFY(!reste.contains(u'<') && !reste.contains(u'>'));
        QCOMPARE(e->langues.testFlag(Langue::Francais), niveau != u"english");
        // Byte for byte what the editor writes once it has read it: title,
        // text, help, options, Windows-1252 and CR LF.
        const QByteArray octets = lire(chemin);
        QCOMPARE(octets_exercice(lire_exercice_edite(octets, false, {})), octets);

        Partie partie(e->trous, QStringLiteral("26-01-05"), QStringLiteral("Lou"), e->titre);
        QStringList reponses;
        for (const Trou &t : e->trous)
            reponses.append(t.reponse);
        QVERIFY(partie.verifier(reponses).terminee);
        const QStringList champs = partie.champs();
        QCOMPARE(champs[4], QString::number(e->trous.size())); // right
        QCOMPARE(champs[6], QStringLiteral("0"));              // wrong
    }

    void everyAnswerIsSpelledRight_data() { lignes_bibliotheque(); }
    void everyAnswerIsSpelledRight()
    {
        QFETCH(QString, chemin);
        QFETCH(QString, niveau);
        static std::map<QString, std::unique_ptr<Dictionary>> dictionnaires;
        const QString langue = niveau == u"english" ? QStringLiteral("en_GB") : QStringLiteral("fr_FR");
        std::unique_ptr<Dictionary> &d = dictionnaires[langue];
        if (!d)
            d = openDictionary(langue);
        QVERIFY2(d, qPrintable(langue + QStringLiteral(" is installed with the build's packages")));
        const std::optional<Exercice> e = lire_exercice(chemin, polices());
        QVERIFY(e);
        QStringList inconnus;
        for (const Trou &t : e->trous)
            if (t.reponse.isEmpty() || t.reponse.contains(u' ') || !d->knows(t.reponse))
                inconnus.append(t.reponse);
        QVERIFY2(inconnus.isEmpty(), qPrintable(inconnus.join(u", ")));
    }

    // The name kept when free; else a new exercise name, the file under the
    // old one untouched. A source that cannot be read writes nothing.
    void copy_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("deja");     // a file already in the folder, or none
        QTest::addColumn<bool>("memeNom");
        QTest::newRow("free name") << "cp-ce1/SON_OU.TRO" << "" << true;
        QTest::newRow("name taken") << "cp-ce1/SON_OU.TRO" << "SON_OU.TRO" << false;
        QTest::newRow("name taken in another case") << "english/DAYS.TRO" << "days.tro" << false;
        QTest::newRow("taken by a folder") << "english/DAYS.TRO" << "DAYS.TRO/" << false;
        QTest::newRow("missing source") << "cp-ce1/ABSENT.TRO" << "" << false;
    }
    void copy()
    {
        QFETCH(QString, source);
        QFETCH(QString, deja);
        QFETCH(bool, memeNom);
        QTemporaryDir tmp;
        const QString dossier = tmp.path();
        const QByteArray ancien("Le mien\r\nUn <mot>.\r\n");
        if (deja.endsWith(u'/'))
            QVERIFY(QDir().mkpath(dossier + u'/' + deja));
        else if (!deja.isEmpty())
            ecrire(dossier + u'/' + deja, ancien);
        QRandomGenerator hasard(7);
        const std::optional<QString> nom =
            copier_exercice(kBibliotheque + u'/' + source, dossier, u"TRO", hasard);
        if (!QFileInfo::exists(kBibliotheque + u'/' + source)) {
            QVERIFY(!nom);
            QCOMPARE(QDir(dossier).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
            return;
        }
        QVERIFY(nom);
        if (memeNom)
            QCOMPARE(*nom, QFileInfo(source).fileName());
        else
            QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z][AEIOUY][A-Z][AEIOUY]\\.TRO$")).match(*nom).hasMatch(),
                     qPrintable(*nom));
        QCOMPARE(lire(dossier + u'/' + *nom), lire(kBibliotheque + u'/' + source));
        if (!deja.isEmpty() && !deja.endsWith(u'/'))
            QCOMPARE(lire(dossier + u'/' + deja), ancien);
    }
};

QTEST_GUILESS_MAIN(TestBibliotheque)
#include "tst_bibliotheque.moc"

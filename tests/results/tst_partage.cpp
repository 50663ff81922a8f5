// SPDX-License-Identifier: GPL-3.0-or-later
// One results folder shared by several running copies, as on a school's file
// server: locks beside the files, an erase that keeps what others appended,
// writers against an eraser. Each check runs on a local folder and, when
// scripts/test has mounted one folder twice over the network (VELM_PARTAGE_A
// and VELM_PARTAGE_B), on that share as seen by two computers.
#include "commun/fichiers.h"
#include "foundation/attente.h"
#include "foundation/c_fic.h"
#include "platform/codepage.h"
#include "commun/appli.h"
#include "exercise/echange.h"
#include "exercise/profils.h"
#include "exercise/resultats.h"
#include "foundation/scaption1.h"
#include "groups/reglages.h"
#include "groups/liste_eleves.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <future>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velm;

namespace {

const QByteArray kEntete = "{\\rtf1 journal\r\n";
// A lock is given up after 12 s and goes stale after 8 s untouched.
constexpr int kAttente = 12000;
constexpr int kPerime = 8000;

QString ligne(int ecrivain, int i)
{
    return QStringLiteral("p%1 l%2 ").arg(ecrivain).arg(i, 4, 10, QLatin1Char('0')).leftJustified(79, u'x') + u'|';
}

QByteArray entree(int ecrivain, int i)
{
    const QByteArray id = QByteArray::number(ecrivain) + ' ' + QByteArray::number(i);
    return "BEGIN " + id + "\r\n" + QByteArray(300, 'j') + "\r\nEND " + id + "\r\n";
}

// A writer process: its lines into the results file and its entries into the
// journal, each retried a bounded number of times, as a pupil would try again.
int ecrivain(const QString &dossier, int numero, int lignes)
{
    const auto essayer = [](const std::function<bool()> &ecrire) {
        for (int essai = 0; essai < 20; ++essai)
            if (ecrire())
                return true;
        return false;
    };
    for (int i = 0; i < lignes; ++i) {
        const QByteArray l = toCp1252(ligne(numero, i) + "\r\n");
        if (!essayer([&] { return ajouter_au_fichier(dossier + QStringLiteral("/EXO_0001.DAT"), l); })
            || !essayer([&] { return ajouter_ou_creer(dossier + QStringLiteral("/BILAN.RTF"), kEntete, entree(numero, i)); }))
            return 1;
    }
    return 0;
}

// Sets one pupil's reading profile `fois` times in the group's profiles
// file, each time a size of its own, as a teacher at another computer would.
int profils(const QString &fichier, int eleve, int fois)
{
    for (int i = 0; i < fois; ++i) {
        ChangementsProfils c;
        c.changes[size_t(eleve)] = true;
        ProfilLecture p;
        p.taille = i % 2 ? 24 : 16;
        p.lettres = 35;
        c.valeurs.eleves[size_t(eleve)] = p;
        bool ecrit = false;
        for (int essai = 0; essai < 20 && !ecrit; ++essai)
            ecrit = ecrire_profils(fichier, c);
        if (!ecrit)
            return 1;
    }
    return 0;
}

// Imports `n` exercises of its own into the folder, drawing new names from
// the same seed as every other importer: they all want the same names.
int importer(const QString &dossier, int numero, int n)
{
    Prepare p;
    for (int i = 0; i < n; ++i) {
        ExerciceEdite x;
        x.titre = QStringLiteral("p%1 e%2").arg(numero).arg(i);
        x.texte = QStringLiteral("Le <chat> dort.");
        p.exercices << x;
        p.questions << x.titre;
    }
    QRandomGenerator hasard(42);
    QList<Remarque> remarques;
    QStringList echecs;
    return ecrire_importes(p, dossier, u"TRO", hasard, remarques, &echecs).size() == n ? 0 : 1;
}

// Holds the file's lock, says so on its output, keeps it `ms` milliseconds,
// then adds a line of its own while still holding it.
int tenir(const QString &fichier, int ms)
{
    const Verrou verrou(fichier);
    if (!verrou.tenu())
        return 1;
    QFile sortie;
    if (!sortie.open(stdout, QIODevice::WriteOnly) || sortie.write("tenu\n") != 5 || !sortie.flush())
        return 1;
    QThread::msleep(ms);
    QFile f(fichier);
    return f.open(QIODevice::Append) && f.write("tenant\r\n") == 8 ? 0 : 1;
}

// Rewrites the file under its lock, adding a line; the first time through,
// says it holds the lock and takes `ms` milliseconds over it, as a computer
// whose link froze in the middle of a rewrite.
int modifier_lent(const QString &fichier, int ms)
{
    bool premier = true;
    return modifier_fichier(fichier, [&](const std::optional<QByteArray> &avant) {
        if (std::exchange(premier, false)) {
            QFile sortie;
            if (sortie.open(stdout, QIODevice::WriteOnly) && sortie.write("tenu\n") == 5)
                sortie.flush();
            QThread::msleep(ms);
        }
        return std::optional<QByteArray>(avant.value_or(QByteArray()) + "lent\r\n");
    }) ? 0 : 1;
}

// The sshfs process that serves a mount point: stopped, every call on that
// mount hangs as on a computer whose link froze.
pid_t sshfs_de(const QString &montage)
{
    for (const QString &n : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(n));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = f.readAll().split('\0');
        if (!args.isEmpty() && args.first().endsWith("sshfs") && args.contains(QFile::encodeName(montage)))
            return pid_t(n.toInt());
    }
    return 0;
}

// Holds the file's lock `ms` milliseconds and then says when it held it,
// from and to, in ms of this computer's clock.
int periode(const QString &fichier, int ms)
{
    const Verrou verrou(fichier);
    if (!verrou.tenu())
        return 1;
    const qint64 debut = QDateTime::currentMSecsSinceEpoch();
    QThread::msleep(ms);
    const QByteArray texte = QByteArray::number(debut) + ' ' + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n';
    QFile sortie;
    return sortie.open(stdout, QIODevice::WriteOnly) && sortie.write(texte) == texte.size() && sortie.flush() ? 0 : 1;
}

// A lock file left by a computer that stopped, dated that many seconds ago.
void verrou_mort(const QString &fichier, int secondes)
{
    ecrire(fichier + ".lck", "autre-poste 4242 zz\n");
    QFile verrou(fichier + ".lck");
    QVERIFY(verrou.open(QIODevice::ReadWrite));
    QVERIFY(verrou.setFileTime(QDateTime::currentDateTime().addSecs(-secondes), QFileDevice::FileModificationTime));
}

QProcess *lancer(QObject *parent, const QStringList &args, const QStringList &avant = {},
                 const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    auto *p = new QProcess(parent);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->setProcessEnvironment(env);
    if (avant.isEmpty())
        p->start(QCoreApplication::applicationFilePath(), args);
    else
        p->start(avant.first(), avant.mid(1) + QStringList{QCoreApplication::applicationFilePath()} + args);
    return p;
}

// One folder as two computers see it: the same local folder twice, or the
// share through its two mounts. Empty when the share is not mounted.
struct Lieu {
    std::unique_ptr<QTemporaryDir> dossier;
    QString a, b;
};

Lieu lieu(const QString &nom)
{
    Lieu l;
    if (nom == QLatin1String("local")) {
        l.dossier = std::make_unique<QTemporaryDir>();
        if (l.dossier->isValid())
            l.a = l.b = l.dossier->path();
        return l;
    }
    const QString a = qEnvironmentVariable("VELM_PARTAGE_A"), b = qEnvironmentVariable("VELM_PARTAGE_B");
    if (a.isEmpty() || b.isEmpty())
        return l;
    l.dossier = std::make_unique<QTemporaryDir>(a + QStringLiteral("/tst-XXXXXX"));
    if (!l.dossier->isValid())
        return l;
    const QString autre = b + u'/' + QFileInfo(l.dossier->path()).fileName();
    // The other computer may take a moment to see the new folder.
    for (int i = 0; i < 50 && !QFileInfo(autre).isDir(); ++i)
        QThread::msleep(100);
    if (QFileInfo(autre).isDir()) {
        l.a = l.dossier->path();
        l.b = autre;
    }
    return l;
}

} // namespace

#define LIEU(nom)                                                                                                   \
    const Lieu l = lieu(nom);                                                                                       \
    if (QString(nom) != QLatin1String("local") && qEnvironmentVariableIsEmpty("VELM_PARTAGE_A"))                    \
        QSKIP("no network share: VELM_PARTAGE_A and VELM_PARTAGE_B are set by scripts/test when FUSE is there");    \
    QVERIFY2(!l.a.isEmpty(), "the test folder could not be made")

class TestPartage : public QObject {
    Q_OBJECT
private:
    static void lieux()
    {
        QTest::addColumn<QString>("ou");
        QTest::newRow("local") << "local";
        QTest::newRow("share") << "share";
    }

    // Counts every line of every writer: each once unless erased, no other.
    static void compter(const QString &resultats, const QSet<QString> &effacees, int ecrivains, int lignes)
    {
        QHash<QString, int> vues;
        for (const QString &l : lire_resultats(resultats).value_or(QStringList{}))
            ++vues[l];
        int attendues = 0;
        for (int p = 0; p < ecrivains; ++p)
            for (int i = 0; i < lignes; ++i) {
                const QString l = ligne(p, i);
                if (effacees.contains(l))
                    QVERIFY2(!vues.contains(l), qPrintable(l));
                else {
                    QVERIFY2(vues.value(l) == 1, qPrintable(l));
                    ++attendues;
                }
            }
        QCOMPARE(vues.size(), attendues); // nothing else: no broken line
    }

private slots:
    // A live lock held elsewhere makes a write fail after the wait, writing
    // nothing; an old lock is taken over at once, one whose holder stopped
    // once it goes stale, within the wait.
    void locks()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString f = dir.filePath("EXO_0001.DAT");
        ecrire(f, "old\r\n");
        {
            const Verrou ailleurs(f);
            QVERIFY(ailleurs.tenu());
            QElapsedTimer t;
            t.start();
            QVERIFY(!ajouter_au_fichier(f, "new\r\n"));
            QVERIFY(t.elapsed() >= kAttente);
        }
        QCOMPARE(lire(f), QByteArray("old\r\n"));
        QVERIFY(!QFile::exists(f + ".lck"));

        // The lock file of a computer that stopped a minute ago.
        ecrire(f + ".lck", "4242\nvelm\nautre-poste\n");
        QFile verrou(f + ".lck");
        QVERIFY(verrou.open(QIODevice::ReadWrite));
        QVERIFY(verrou.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        verrou.close();
        QElapsedTimer t;
        t.start();
        QVERIFY(ajouter_au_fichier(f, "new\r\n"));
        QVERIFY(t.elapsed() < 1000);
        QCOMPARE(lire(f), QByteArray("old\r\nnew\r\n"));
        QVERIFY(!QFile::exists(f + ".lck"));

        // A lock made just now by a copy that then stopped.
        ecrire(f + ".lck", "4242\nvelm\nautre-poste\n");
        t.restart();
        QVERIFY(remplacer_fichier(f, "mine\r\n"));
        QVERIFY(t.elapsed() >= kPerime - 1000 && t.elapsed() < kAttente);
        QCOMPARE(lire(f), QByteArray("mine\r\n"));
    }

    // A folder where no file can be made ends the wait at once.
    void missingFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QElapsedTimer t;
        t.start();
        QVERIFY(!ajouter_au_fichier(dir.filePath("absent/EXO_0001.DAT"), "new\r\n"));
        QVERIFY(t.elapsed() < 1000);
    }

    // The window read the file, another computer appended since; the erase
    // takes out the selected lines only, as many times as selected.
    void eraseKeepsWhatOthersAppended()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString f = dir.filePath("EXO_0001.DAT");
        ecrire(f, "b\r\na\r\nc\r\na\r\n");
        const QStringList affichees{"a", "a", "b", "c"}; // sorted by the window
        QVERIFY(ajouter_au_fichier(f, "d\r\n"));
        QCOMPARE(effacer_resultats(f, affichees, {"a", "c"}), std::optional(QStringList{"a", "b", "d"}));
        QCOMPARE(lire(f), QByteArray("a\r\nb\r\nd\r\n"));
        // Lines another computer erased meanwhile do not come back.
        ecrire(f, "b\r\n");
        QCOMPARE(effacer_resultats(f, {"a", "b"}, {"a"}), std::optional(QStringList{"b"}));
        QVERIFY(!effacer_resultats(dir.filePath("missing"), {"a"}, {"a"}));
    }

    // The teacher's window reads on B, a pupil finishes on A, the teacher
    // erases on B a moment later: the pupil's line stays. A caching client
    // would have B work on the length it read.
    void classroomSequence_data()
    {
        QTest::addColumn<QString>("ou");
        QTest::addColumn<int>("delai");
        for (const char *ou : {"local", "share"})
            for (int delai : {1000, 3000})
                QTest::addRow("%s %d ms", ou, delai) << QString(ou) << delai;
    }
    void classroomSequence()
    {
        QFETCH(QString, ou);
        QFETCH(int, delai);
        LIEU(ou);
        const QString nom = "/EXO_0001.DAT";
        QVERIFY(ajouter_au_fichier(l.a + nom, "a\r\n"));
        QVERIFY(ajouter_au_fichier(l.a + nom, "b\r\n"));
        const QStringList vues = lire_resultats(l.b + nom).value_or(QStringList{});
        QCOMPARE(vues, QStringList({"a", "b"}));
        QVERIFY(ajouter_au_fichier(l.a + nom, "pupil\r\n"));
        QTest::qWait(delai);
        QCOMPARE(effacer_resultats(l.b + nom, vues, {"a"}), std::optional(QStringList{"b", "pupil"}));
        QCOMPARE(lire(l.a + nom), QByteArray("b\r\npupil\r\n"));
        // B, which read the file, appends after A: at the end A made.
        QCOMPARE(lire_resultats(l.b + nom), std::optional(QStringList{"b", "pupil"}));
        QVERIFY(ajouter_au_fichier(l.a + nom, "pupil2\r\n"));
        QTest::qWait(delai);
        QVERIFY(ajouter_au_fichier(l.b + nom, "b2\r\n"));
        QCOMPARE(lire(l.a + nom), QByteArray("b\r\npupil\r\npupil2\r\nb2\r\n"));
    }

    // Writers split over both computers and an eraser on one: every line
    // once unless erased, every journal entry once and whole.
    void writersAndEraser_data()
    {
        QTest::addColumn<QString>("ou");
        QTest::addColumn<int>("lignes");
        QTest::newRow("local") << "local" << 150;
        QTest::newRow("share") << "share" << 25;
    }
    void writersAndEraser()
    {
        QFETCH(QString, ou);
        QFETCH(int, lignes);
        LIEU(ou);
        constexpr int kEcrivains = 8;
        const QString resultats = l.b + "/EXO_0001.DAT";
        QList<QProcess *> ecrivains;
        for (int p = 0; p < kEcrivains; ++p) {
            ecrivains << lancer(this, {"--ecrivain", p % 2 ? l.b : l.a, QString::number(p), QString::number(lignes)});
            QVERIFY(ecrivains.back()->waitForStarted());
        }
        // The ninth: a window that read the file a moment ago erases every
        // seventh line it saw.
        QSet<QString> effacees;
        const auto en_cours = [&] {
            return std::any_of(ecrivains.cbegin(), ecrivains.cend(),
                               [](QProcess *p) { return p->state() != QProcess::NotRunning; });
        };
        QElapsedTimer t;
        t.start();
        while (en_cours() && t.elapsed() < 55000) {
            const QStringList vues = lire_resultats(resultats).value_or(QStringList{});
            QTest::qWait(5);
            QStringList a_oter;
            for (const QString &v : vues)
                if (v.mid(4, 4).toInt() % 7 == 0 && !effacees.contains(v))
                    a_oter << v;
            if (effacer_resultats(resultats, vues, a_oter))
                effacees.unite(QSet<QString>(a_oter.cbegin(), a_oter.cend()));
        }
        for (QProcess *p : ecrivains) {
            QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(1000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        compter(resultats, effacees, kEcrivains, lignes);
        QVERIFY(!effacees.isEmpty());

        // The journal: its header once, then whole entries only, each once.
        const QByteArray journal = lire(l.a + "/BILAN.RTF");
        QVERIFY(journal.startsWith(kEntete));
        QSet<QByteArray> entrees;
        const QRegularExpression forme(QStringLiteral("^BEGIN (\\d+ \\d+)\\r\\nj{300}\\r\\nEND \\1\\r\\n"));
        for (qsizetype at = kEntete.size(); at < journal.size();) {
            const QString reste = QString::fromLatin1(journal.mid(at, 400));
            const QRegularExpressionMatch m = forme.match(reste);
            QVERIFY2(m.hasMatch(), qPrintable(reste.left(60)));
            QVERIFY2(!entrees.contains(m.captured(1).toLatin1()), qPrintable(m.captured(1)));
            entrees.insert(m.captured(1).toLatin1());
            at += m.capturedLength();
        }
        QCOMPARE(entrees.size(), kEcrivains * lignes);

        // Nothing left behind: no lock, breaker, temporary or hidden file.
        // Each name listed is opened, since a client may list a name another
        // computer removed a moment ago.
        for (const QString &d : {l.a, l.b})
            for (const QString &nom : QDir(d).entryList(QDir::Files | QDir::Hidden))
                if (nom != "EXO_0001.DAT" && nom != "BILAN.RTF")
                    QVERIFY2(!QFile(d + u'/' + nom).open(QIODevice::ReadOnly), qPrintable(nom));
    }

    // Teachers at four computers set reading profiles in the same group at
    // once, each for a pupil of their own, while a fifth turns read-aloud off
    // for the group: every change is kept, none undoes another's.
    void profilesFromSeveralComputers_data() { lieux(); }
    void profilesFromSeveralComputers()
    {
        QFETCH(QString, ou);
        LIEU(ou);
        constexpr int kFois = 16;
        const QList<int> eleves{0, 7, 21, 43};
        QList<QProcess *> ecrivains;
        for (int e : eleves) {
            ecrivains << lancer(this, {"--profils", (e % 2 ? l.b : l.a) + "/GROUPE01.LEC", QString::number(e),
                                       QString::number(kFois)});
            QVERIFY(ecrivains.back()->waitForStarted());
        }
        ChangementsProfils groupe;
        groupe.voix_groupe_change = true;
        groupe.valeurs.voix_groupe = false;
        QVERIFY(ecrire_profils(l.a + "/GROUPE01.LEC", groupe));
        for (QProcess *p : ecrivains) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        const ProfilsGroupe lus = lire_profils(l.b + "/GROUPE01.LEC");
        QVERIFY(!lus.voix_groupe);
        for (int e = 0; e < kElevesProfils; ++e) {
            QCOMPARE(lus.eleves[size_t(e)].has_value(), eleves.contains(e));
            if (eleves.contains(e))
                QCOMPARE(lus.eleves[size_t(e)]->taille, 24); // the last of each writer's
        }
    }

    // Two computers import into the same folder at once, wanting the same
    // new names: each exercise is written once, none over another.
    void importsWantingTheSameNames_data() { lieux(); }
    void importsWantingTheSameNames()
    {
        QFETCH(QString, ou);
        LIEU(ou);
        constexpr int kExercices = 30;
        QList<QProcess *> importeurs;
        for (int p = 0; p < 2; ++p) {
            importeurs << lancer(this, {"--importer", p ? l.b : l.a, QString::number(p), QString::number(kExercices)});
            QVERIFY(importeurs.back()->waitForStarted());
        }
        for (QProcess *p : importeurs) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        QSet<QString> titres;
        const QStringList fichiers = QDir(l.a).entryList({"*.TRO"}, QDir::Files);
        for (const QString &f : fichiers)
            titres.insert(QString::fromLatin1(lire(l.a + u'/' + f).split('\r').value(0)));
        QCOMPARE(fichiers.size(), 2 * kExercices);
        QCOMPARE(titres.size(), 2 * kExercices);
    }

    // A copy killed while holding the lock on A: a writer on B gets it once
    // stale, within its wait, and the file is whole.
    void killedHolder_data() { lieux(); }
    void killedHolder()
    {
        QFETCH(QString, ou);
        LIEU(ou);
        QVERIFY(ajouter_au_fichier(l.a + "/EXO_0001.DAT", "a\r\n"));
        QProcess *tenant = lancer(this, {"--tenir", l.a + "/EXO_0001.DAT", "60000"});
        QVERIFY(tenant->waitForReadyRead(10000));
        QCOMPARE(tenant->readAll(), QByteArray("tenu\n"));
        tenant->kill();
        QVERIFY(tenant->waitForFinished(5000));
        QVERIFY(ajouter_au_fichier(l.b + "/EXO_0001.DAT", "b\r\n"));
        QCOMPARE(lire(l.a + "/EXO_0001.DAT"), QByteArray("a\r\nb\r\n"));
    }

    // A computer whose link freezes longer than the stale time in the middle
    // of a rewrite: another takes the lock over and appends; when the link
    // comes back, the first sees the lock is no longer its own and starts
    // again from the file as it now is. Nothing is lost or doubled.
    void frozenHolder()
    {
        LIEU("share");
        const pid_t sshfs = sshfs_de(qEnvironmentVariable("VELM_PARTAGE_A"));
        QVERIFY2(sshfs > 0, "no sshfs process serves VELM_PARTAGE_A");
        QVERIFY(ajouter_au_fichier(l.a + "/EXO_0001.DAT", "a\r\n"));
        QProcess *lent = lancer(this, {"--modifier-lent", l.a + "/EXO_0001.DAT", "500"});
        QVERIFY(lent->waitForReadyRead(10000));
        QCOMPARE(lent->readAll(), QByteArray("tenu\n"));
        {
            // Whatever happens below, the link comes back.
            struct Gel {
                pid_t p;
                ~Gel() { ::kill(p, SIGCONT); }
            } gel{sshfs};
            QCOMPARE(::kill(sshfs, SIGSTOP), 0);
            QVERIFY(ajouter_au_fichier(l.b + "/EXO_0001.DAT", "b\r\n"));
        }
        QVERIFY(lent->waitForFinished(30000));
        QCOMPARE(lent->exitStatus(), QProcess::NormalExit);
        QCOMPARE(lent->exitCode(), 0);
        QCOMPARE(lire(l.b + "/EXO_0001.DAT"), QByteArray("a\r\nb\r\nlent\r\n"));
    }

    // Several computers wait on a lock left by one that crashed: exactly one
    // takes it over, the others wait their turn; no two ever hold it at once.
    void staleLockManyWaiters_data() { lieux(); }
    void staleLockManyWaiters()
    {
        QFETCH(QString, ou);
        LIEU(ou);
        constexpr int kTenants = 6, kTenue = 200, kEssais = 20;
        const QString nom = "/EXO_0001.DAT";
        for (int essai = 0; essai < kEssais; ++essai) {
            verrou_mort(l.a + nom, 60);
            QList<QProcess *> tenants;
            for (int p = 0; p < kTenants; ++p)
                tenants << lancer(this, {"--periode", (p % 2 ? l.b : l.a) + nom, QString::number(kTenue)});
            QList<std::pair<qint64, qint64>> periodes;
            for (QProcess *p : tenants) {
                QVERIFY(p->waitForFinished(60000));
                QCOMPARE(p->exitCode(), 0);
                const QList<QByteArray> c = p->readAllStandardOutput().trimmed().split(' ');
                QCOMPARE(c.size(), 2);
                periodes.append({c[0].toLongLong(), c[1].toLongLong()});
                delete p;
            }
            std::sort(periodes.begin(), periodes.end());
            for (qsizetype i = 1; i < periodes.size(); ++i)
                QVERIFY2(periodes[i].first >= periodes[i - 1].second,
                         qPrintable(QStringLiteral("trial %1: held from %2 while another held it until %3")
                                        .arg(essai).arg(periodes[i].first).arg(periodes[i - 1].second)));
            // Opened, not probed by name: a network client answers a name
            // another computer removed from its cache for a while.
            QVERIFY(!QFile(l.a + nom + ".lck").open(QIODevice::ReadOnly));
            QVERIFY(!QFile(l.a + nom + ".lck.brk").open(QIODevice::ReadOnly));
        }
    }

    // Locks no one can read, dated ahead, or made a folder: taken over once
    // stale like any other, within the wait.
    void unreadableStaleLocks_data()
    {
        QTest::addColumn<QString>("forme");
        QTest::newRow("unreadable") << "unreadable";
        QTest::newRow("dated ahead") << "ahead";
        QTest::newRow("folder") << "folder";
    }
    void unreadableStaleLocks()
    {
        QFETCH(QString, forme);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString f = dir.filePath("EXO_0001.DAT");
        const QString lck = f + ".lck";
        if (forme == "folder") {
            QVERIFY(QDir().mkdir(lck));
        } else {
            verrou_mort(f, forme == "ahead" ? -60 : 60);
        }
        if (forme == "unreadable")
            QVERIFY(QFile::setPermissions(lck, {}));
        QElapsedTimer t;
        t.start();
        if (forme == "unreadable" && ::geteuid() == 0) {
            // Root reads any file: the writer is another account, as a
            // pupil's would be against a lock of the teacher's.
            if (QStandardPaths::findExecutable("setpriv").isEmpty())
                QSKIP("setpriv is missing: no other account to write as");
            QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
            QProcess autre;
            autre.setProcessChannelMode(QProcess::ForwardedChannels);
            autre.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                    QCoreApplication::applicationFilePath(), "--ajouter", f, "new"});
            QVERIFY(autre.waitForFinished(kAttente + 10000));
            QCOMPARE(autre.exitStatus(), QProcess::NormalExit);
            QCOMPARE(autre.exitCode(), 0);
        } else {
            QVERIFY(ajouter_au_fichier(f, "new\r\n"));
        }
        QVERIFY(t.elapsed() < kAttente);
        QCOMPARE(lire(f), QByteArray("new\r\n"));
        QVERIFY(!QFileInfo::exists(lck));
    }

    // A network server whose disk is full reports a failed write late, at
    // the sync or the close: nothing replaced then, the old file whole and
    // the failure said; a journal left empty gets its header with the next
    // entry.
    void fullServerDisk()
    {
        const QString plein = qEnvironmentVariable("VELM_PARTAGE_PLEIN");
        if (plein.isEmpty())
            QSKIP("no small network disk: scripts/test mounts one (VELM_PARTAGE_PLEIN) where it can make a tmpfs");
        QTemporaryDir dir(plein + "/tst-XXXXXX");
        QVERIFY(dir.isValid());
        const QString f = dir.filePath("EXO_0001.DAT"), journal = dir.filePath("BILAN.RTF");
        QByteArray lignes;
        for (int i = 0; i < 48; ++i)
            lignes += toCp1252(ligne(0, i)) + "\r\n";
        QVERIFY(ajouter_au_fichier(f, lignes));
        // The rest of the disk taken, as far as the server says.
        QFile remplissage(dir.filePath("remplissage"));
        QVERIFY(remplissage.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray bloc(4096, 'r');
        for (int i = 0; i < 1024 && remplissage.write(bloc) == bloc.size() && remplissage.flush()
                        && ::fsync(remplissage.handle()) == 0;
             ++i) {
        }
        remplissage.close();
        Echec pourquoi = Echec::Aucun;
        QVERIFY(!remplacer_fichier(f, lignes + lignes, &pourquoi));
        QCOMPARE(pourquoi, Echec::Ecriture);
        QVERIFY(!modifier_fichier(f, [](const std::optional<QByteArray> &a) { return a.value_or("") + QByteArray(8192, 'x'); }));
        QCOMPARE(lire(f), lignes);
        QVERIFY(!ajouter_ou_creer(journal, kEntete, QByteArray(8192, 'j')));
        QVERIFY(!QFileInfo(journal).exists() || QFileInfo(journal).size() == 0);
        QVERIFY(QFile::remove(remplissage.fileName()));
        QVERIFY(ajouter_ou_creer(journal, kEntete, entree(0, 0)));
        QCOMPARE(lire(journal), kEntete + entree(0, 0));
        QVERIFY(remplacer_fichier(f, "a\r\n"));
        QCOMPARE(lire(f), QByteArray("a\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"BILAN.RTF", "EXO_0001.DAT"})); // no temporary file left
    }

    // Whatever another account leaves under a data file's name (a link to an
    // endless device, a pipe no one writes to, a huge sparse file, a folder),
    // every reader answers at once with nothing read, and a result meant for
    // it waits on this computer.
    void hostileDataFiles_data()
    {
        QTest::addColumn<QString>("sorte");
        QTest::addColumn<QString>("forme");
        for (const char *sorte : {"roster", "settings", "list", "results", "journal", "catalogue", "ini", "pending", "result write"})
            for (const char *forme : {"zero link", "pipe", "sparse 4 GB", "folder"})
                QTest::addRow("%s, %s", sorte, forme) << QString(sorte) << QString(forme);
    }
    void hostileDataFiles()
    {
        QFETCH(QString, sorte);
        QFETCH(QString, forme);
        AppliTemporaire a;
        const QString chemin = sorte == "journal" ? chemin_journal(a.etat)
                               : sorte == "pending" ? fichier_attente()
                                                    : a.etat.chemin_bilan + "EXO_0001.DAT";
        QVERIFY(QDir().mkpath(QFileInfo(chemin).path()));
        QFile::remove(chemin);
        const QByteArray nom = QFile::encodeName(chemin);
        if (forme == "zero link")
            QVERIFY(::symlink("/dev/zero", nom.constData()) == 0);
        else if (forme == "pipe")
            QVERIFY(::mkfifo(nom.constData(), 0666) == 0);
        else if (forme == "folder")
            QVERIFY(QDir().mkdir(chemin));
        else {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(4) << 30));
        }
        // Read on a thread, so a reader stuck on the pipe fails the row
        // instead of hanging the suite.
        auto lecture = std::async(std::launch::async, [&]() -> bool {
            if (sorte == "roster")
                return !lire_liste_eleves(chemin);
            if (sorte == "settings")
                return !lire_parametres_groupe(chemin);
            if (sorte == "list")
                return !lire_liste_exercices(a.etat, chemin);
            if (sorte == "results")
                return !lire_resultats(chemin);
            if (sorte == "journal")
                return !copier_journal(a.etat);
            if (sorte == "catalogue") {
                Catalogue c;
                c.charger_libelles(chemin);
                return c.libelle(800).isEmpty();
            }
            if (sorte == "ini")
                return Reglages(chemin).valeur(u"langue").isEmpty();
            if (sorte == "pending")
                return ecrire_en_attente();
            // A huge file is still a plain file: a line goes at its end.
            const Ecriture attendue = forme == "sparse 4 GB" ? Ecriture::Ecrite : Ecriture::PlusTard;
            return ecrire_ou_garder(chemin, {}, "kept\r\n") == attendue;
        });
        const bool fini = lecture.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!fini) {
            const int fd = ::open(nom.constData(), O_WRONLY | O_NONBLOCK); // lets a stuck reader go
            if (fd >= 0)
                ::close(fd);
        }
        QVERIFY2(fini, "the reader did not answer within 5 s");
        QVERIFY(lecture.get());
        QFile::remove(fichier_attente());
        QDir(fichier_attente()).removeRecursively();
    }

    // A link planted under a shared file's name is never written through:
    // the write fails, says why, and the file it points at stays as it was.
    void plantedLinks_data()
    {
        QTest::addColumn<QString>("ecriture");
        QTest::addColumn<bool>("cible");
        for (const char *e : {"replace", "append", "modify", "in place", "append with header"})
            for (bool cible : {true, false})
                QTest::addRow("%s, %s target", e, cible ? "existing" : "missing") << QString(e) << cible;
    }
    void plantedLinks()
    {
        QFETCH(QString, ecriture);
        QFETCH(bool, cible);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString victime = dir.filePath("notes.txt"), f = dir.filePath("GROUPE00.PAR");
        if (cible)
            ecrire(victime, "the teacher's notes\r\n");
        QVERIFY(QFile::link(victime, f));
        Echec pourquoi = Echec::Aucun;
        bool ecrit = true;
        if (ecriture == "replace")
            ecrit = remplacer_fichier(f, "x\r\n", &pourquoi);
        else if (ecriture == "append")
            ecrit = ajouter_au_fichier(f, "x\r\n", &pourquoi);
        else if (ecriture == "append with header")
            ecrit = ajouter_ou_creer(f, "{\\rtf1\r\n", "x\r\n", &pourquoi);
        else if (ecriture == "modify")
            ecrit = modifier_fichier(f, [](const std::optional<QByteArray> &) { return QByteArray("x\r\n"); }, &pourquoi);
        else
            ecrit = ecrire_en_place(f, 792, 18, "x", &pourquoi);
        QVERIFY(!ecrit);
        QCOMPARE(pourquoi, Echec::Lien);
        QVERIFY(QFileInfo(f).isSymLink());
        if (cible)
            QCOMPARE(lire(victime), QByteArray("the teacher's notes\r\n"));
        else
            QVERIFY(!QFileInfo::exists(victime));
    }

    // Waiting lines cut short or made of nonsense go aside, named, never into
    // a result file; the whole ones are written.
    void damagedWaitingLines()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString f = dir.filePath("absent/EXO_0001.DAT");
        QFile::remove(fichier_attente());
        QFile::remove(fichier_attente_abimee());
        QVERIFY(ecrire_ou_garder(f, {}, "first\r\n") == Ecriture::PlusTard);
        QVERIFY(ecrire_ou_garder(f, {}, "second\r\n") == Ecriture::PlusTard);
        const QByteArray attente = lire(fichier_attente());
        QCOMPARE(attente.count('\n'), 2);
        QVERIFY(QDir(dir.path()).mkdir("absent"));
        const qsizetype fin_premiere = attente.indexOf('\n');
        const QByteArray premiere = attente.first(fin_premiere), seconde = attente.mid(fin_premiere + 1);
        const QByteArray coupee = premiere.first(premiere.size() - 30);
        const QByteArray non_sens = "12 bm9u c2Vucw== eA== eQ==";
        ecrire(fichier_attente(), coupee + '\n' + non_sens + '\n' + seconde);
        QVERIFY(ecrire_en_attente());
        QCOMPARE(lire(f), QByteArray("second\r\n"));
        QCOMPARE(lire(fichier_attente_abimee()), coupee + '\n' + non_sens + '\n');
        QVERIFY(!QFile::exists(fichier_attente()));
        QFile::remove(fichier_attente_abimee());
    }

    // A line the share did not take waits on this computer and is written
    // once the share is back, exactly once, the program killed at any step:
    // right after keeping it, after noting where it goes, after writing it
    // (and then an earlier line erased, which moves it).
    void keptLineWrittenOnce_data()
    {
        QTest::addColumn<QString>("ou");
        QTest::addColumn<QString>("etape");
        for (const char *ou : {"local", "share"})
            for (const char *etape : {"gardee", "notee", "ecrite", "effacee", ""})
                QTest::addRow("%s %s", ou, *etape ? etape : "uninterrupted") << QString(ou) << QString(etape);
    }
    void keptLineWrittenOnce()
    {
        QFETCH(QString, ou);
        QFETCH(QString, etape);
        LIEU(ou);
        QTemporaryDir donnees; // this computer's own folder
        QVERIFY(donnees.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", donnees.path());
        // A copy stopped at a step, as by a crash.
        const QString arret = etape == "effacee" ? "ecrite" : etape;
        const auto fin = [](QProcess *p) {
            return p->waitForFinished(30000) && p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
        };
        const QString dossier = l.a + "/bilan", fichier = l.b + "/bilan/EXO_0001.DAT";

        // The share's folder is gone: the line is kept.
        QStringList garde{"--garder", dossier + "/EXO_0001.DAT", "kept"};
        if (etape == "gardee")
            garde << arret;
        QProcess *garder = lancer(this, garde, {}, env);
        if (etape == "gardee") {
            QVERIFY(garder->waitForFinished(30000));
            QCOMPARE(garder->exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(fin(garder), int(Ecriture::PlusTard));
        }
        // Back, with a line of another computer.
        QVERIFY(QDir().mkpath(dossier));
        QVERIFY(ajouter_au_fichier(fichier, "a\r\n"));
        QByteArray attendu = "a\r\n";
        if (etape == "notee" || etape == "ecrite" || etape == "effacee") {
            QProcess *vider = lancer(this, {"--vider", arret}, {}, env);
            QVERIFY(vider->waitForFinished(30000));
            QCOMPARE(vider->exitStatus(), QProcess::CrashExit);
            if (etape != "notee")
                attendu += "kept\r\n";
            if (etape == "effacee") {
                QCOMPARE(effacer_resultats(fichier, {"a", "kept"}, {"a"}), std::optional(QStringList{"kept"}));
                attendu = "kept\r\n";
            }
            // The other computer appends once the killed copy's lock is stale.
            QVERIFY(ajouter_au_fichier(fichier, "b\r\n"));
            attendu += "b\r\n";
        }
        if (etape != "ecrite" && etape != "effacee")
            attendu += "kept\r\n";
        QCOMPARE(fin(lancer(this, {"--vider"}, {}, env)), 0);
        QCOMPARE(lire(fichier), attendu);
        QVERIFY(!QFile::exists(donnees.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName() + "/attente.txt")));
        QCOMPARE(fin(lancer(this, {"--vider"}, {}, env)), 0);
        QCOMPARE(lire(fichier), attendu);
    }

    // A computer whose clock is 30 s off never takes a live lock: the
    // holder's line comes before its own.
    void skewedClock_data()
    {
        QTest::addColumn<QString>("ou");
        QTest::addColumn<QString>("decalage");
        for (const char *ou : {"local", "share"})
            for (const char *d : {"+30s", "-30s"})
                QTest::addRow("%s %s", ou, d) << QString(ou) << QString(d);
    }
    void skewedClock()
    {
        QFETCH(QString, ou);
        QFETCH(QString, decalage);
        if (QStandardPaths::findExecutable("faketime").isEmpty())
            QSKIP("faketime is not installed (scripts/install-deps test)");
        LIEU(ou);
        const QString f = l.a + "/EXO_0001.DAT";
        QProcess *tenant = lancer(this, {"--tenir", f, QString::number(kPerime + 2000)});
        QVERIFY(tenant->waitForReadyRead(10000));
        QCOMPARE(tenant->readAll(), QByteArray("tenu\n"));
        QProcess *decale = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NO_FAKE_STAT", "1"); // the server dates files, not the skewed computer
        // A sanitizer's library must come first; faketime's comes before it.
        env.insert("ASAN_OPTIONS", QStringList{env.value("ASAN_OPTIONS"), "verify_asan_link_order=0"}.join(u':'));
        decale->setProcessEnvironment(env);
        decale->start("faketime", {"-f", decalage, QCoreApplication::applicationFilePath(), "--ajouter",
                                   l.b + "/EXO_0001.DAT", "decale"});
        QVERIFY(decale->waitForFinished(kAttente + 10000));
        QVERIFY(tenant->waitForFinished(10000));
        QCOMPARE(tenant->exitCode(), 0);
        QCOMPARE(decale->exitCode(), 0);
        QCOMPARE(lire(f), QByteArray("tenant\r\ndecale\r\n"));
    }
};

namespace {

// The step at which a copy of this program stops, as a crash would; none
// when not given.
const char *g_etape_arret = nullptr;

void arreter(const char *etape)
{
    if (g_etape_arret && qstrcmp(etape, g_etape_arret) == 0)
        ::kill(::getpid(), SIGKILL);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 5 && qstrcmp(argv[1], "--ecrivain") == 0)
        return ecrivain(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
    if (argc == 4 && qstrcmp(argv[1], "--periode") == 0)
        return periode(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (argc == 4 && qstrcmp(argv[1], "--modifier-lent") == 0)
        return modifier_lent(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (argc == 5 && qstrcmp(argv[1], "--importer") == 0)
        return importer(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
    if (argc == 5 && qstrcmp(argv[1], "--profils") == 0)
        return profils(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
    if (argc == 4 && qstrcmp(argv[1], "--tenir") == 0)
        return tenir(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (argc == 4 && qstrcmp(argv[1], "--ajouter") == 0)
        return ajouter_au_fichier(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]) + "\r\n") ? 0 : 1;
    QCoreApplication app(argc, argv);
    // --garder FILE LINE [STEP] and --vider [STEP]: a copy that keeps or
    // writes waiting lines, stopped at STEP when given.
    regler_point_arret(&arreter);
    if ((argc == 4 || argc == 5) && qstrcmp(argv[1], "--garder") == 0) {
        g_etape_arret = argc == 5 ? argv[4] : nullptr;
        return int(ecrire_ou_garder(QString::fromLocal8Bit(argv[2]), {}, QByteArray(argv[3]) + "\r\n"));
    }
    if ((argc == 2 || argc == 3) && qstrcmp(argv[1], "--vider") == 0) {
        g_etape_arret = argc == 3 ? argv[2] : nullptr;
        return ecrire_en_attente() ? 0 : 1;
    }
    TestPartage t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_partage.moc"

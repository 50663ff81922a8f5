// One results folder shared by several running copies, as on a school's file
// server: locks beside the files, an erase that keeps what others appended,
// and eight writers against one eraser.
#include "commun/fichiers.h"
#include "foundation/c_fic.h"
#include "platform/codepage.h"
#include "results/tri.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace velm;

namespace {

constexpr int kEcrivains = 8;
constexpr int kLignes = 500;
const QByteArray kEntete = "{\\rtf1 journal\r\n";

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
// journal, each retried until it is taken, as a pupil would try again.
int ecrivain(const QString &dossier, int numero)
{
    for (int i = 0; i < kLignes; ++i) {
        while (!ajouter_au_fichier(dossier + QStringLiteral("/EXO_0001.DAT"), toCp1252(ligne(numero, i) + "\r\n")))
            ;
        while (!ajouter_ou_creer(dossier + QStringLiteral("/BILAN.RTF"), kEntete, entree(numero, i)))
            ;
    }
    return 0;
}

} // namespace

class TestPartage : public QObject {
    Q_OBJECT
private slots:
    // A lock held elsewhere makes a write fail after a few seconds, writing
    // nothing; a lock left by a stopped computer is taken over at once.
    void locks()
    {
        QTemporaryDir dir;
        const QString f = dir.filePath("EXO_0001.DAT");
        ecrire(f, "old\r\n");
        {
            QLockFile ailleurs(f + ".lck");
            QVERIFY(ailleurs.tryLock(0));
            QElapsedTimer t;
            t.start();
            QVERIFY(!ajouter_au_fichier(f, "new\r\n"));
            QVERIFY(!remplacer_fichier(f, "new\r\n"));
            QVERIFY(t.elapsed() >= 2 * 3000);
        }
        QCOMPARE(lire(f), QByteArray("old\r\n"));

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
    }

    // The window read the file, another computer appended since; the erase
    // takes out the selected lines only, as many times as selected.
    void eraseKeepsWhatOthersAppended()
    {
        QTemporaryDir dir;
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

    void eightWritersOneEraser()
    {
        QTemporaryDir dir;
        const QString resultats = dir.filePath("EXO_0001.DAT");
        QList<QProcess *> ecrivains;
        for (int p = 0; p < kEcrivains; ++p) {
            auto *proc = new QProcess(this);
            proc->start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--ecrivain"), dir.path(), QString::number(p)});
            QVERIFY(proc->waitForStarted());
            ecrivains << proc;
        }
        // The ninth: a window that read the file a moment ago erases every
        // seventh line it saw.
        QSet<QString> effacees;
        const auto en_cours = [&] {
            return std::any_of(ecrivains.cbegin(), ecrivains.cend(),
                               [](QProcess *p) { return p->state() != QProcess::NotRunning; });
        };
        while (en_cours()) {
            const QStringList vues = lire_resultats(resultats).value_or(QStringList{});
            QTest::qWait(5);
            QStringList a_oter;
            for (const QString &l : vues)
                if (l.mid(4, 4).toInt() % 7 == 0 && !effacees.contains(l))
                    a_oter << l;
            if (effacer_resultats(resultats, vues, a_oter))
                effacees.unite(QSet<QString>(a_oter.cbegin(), a_oter.cend()));
        }
        for (QProcess *p : ecrivains) {
            QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(120000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }

        QHash<QString, int> vues;
        for (const QString &l : lire_resultats(resultats).value_or(QStringList{}))
            ++vues[l];
        int attendues = 0;
        for (int p = 0; p < kEcrivains; ++p)
            for (int i = 0; i < kLignes; ++i) {
                const QString l = ligne(p, i);
                if (effacees.contains(l))
                    QVERIFY2(!vues.contains(l), qPrintable(l));
                else {
                    QVERIFY2(vues.value(l) == 1, qPrintable(l));
                    ++attendues;
                }
            }
        QCOMPARE(vues.size(), attendues); // nothing else: no broken line
        QVERIFY(!effacees.isEmpty());

        // The journal: its header once, then whole entries only, each once.
        const QByteArray journal = lire(dir.filePath("BILAN.RTF"));
        QVERIFY(journal.startsWith(kEntete));
        QSet<QByteArray> entrees;
        const QRegularExpression forme(QStringLiteral("^BEGIN (\\d+ \\d+)\\r\\nj{300}\\r\\nEND \\1\\r\\n"));
        for (qsizetype at = kEntete.size(); at < journal.size();) {
            const QString reste = QString::fromLatin1(journal.mid(at, 400));
            const QRegularExpressionMatch m = forme.match(reste);
            QVERIFY2(m.hasMatch(), qPrintable(reste.left(60)));
            entrees.insert(m.captured(1).toLatin1());
            at += m.capturedLength();
        }
        QCOMPARE(entrees.size(), kEcrivains * kLignes);
    }
};

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--ecrivain") == 0)
        return ecrivain(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    QCoreApplication app(argc, argv);
    TestPartage t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_partage.moc"

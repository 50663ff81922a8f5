// SPDX-License-Identifier: GPL-3.0-or-later
// Worksheets as the teacher gets them: the built program's `velm --fiche`
// without a display, read back with poppler's tools; the options dialog and
// the group settings window's button.
#include "exercise/feuille_ui.h"
#include "foundation/c_fic.h"
#include "groups/parametres.h"
#include "foundation/label_bouton.h"
#include "platform/opener.h"

#include "commun/appli.h"
#include "commun/fichiers.h"
#include "commun/modal.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QListView>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace velm;

namespace {

// Result of one run. code is the exit code after a normal exit, or -1, which is also the default.
// erreurs and texte hold all of standard error and standard output.
struct Sortie {
    int code = -1;
    QByteArray erreurs, texte;
};

// Runs a program to its end; the process environment has no display.
Sortie lancer(const QString &programme, const QStringList &arguments, const QString &dossier = {})
{
    QProcess p;
    // The display variables are removed from a copy of this process's environment, so the child
    // starts with no display and no chosen platform plugin.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    if (!dossier.isEmpty())
        p.setWorkingDirectory(dossier);
    p.start(programme, arguments);
    // A run gets at most 60 seconds; past that the process is killed.
    if (!p.waitForFinished(60000))
        p.kill();
    // A crash or a kill gives -1 instead of an exit code, so a test expecting a positive failure
    // status cannot pass on a crash.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError(),
            p.readAllStandardOutput()};
}

QString texte_pdf(const QString &pdf, int page = 0)
{
    // Page 0 means the whole document; any other number makes it both the first and the last page.
    // The output name - sends the text to standard output, decoded here as the UTF-8 asked for.
    QStringList a{"-raw", "-enc", "UTF-8"};
    if (page)
        a << "-f" << QString::number(page) << "-l" << QString::number(page);
    return QString::fromUtf8(lancer(QStringLiteral("pdftotext"), a << pdf << "-").texte);
}

int pages_pdf(const QString &pdf)
{
    // Takes the page count from pdfinfo's Pages: line, or -1 when that line is absent, as for a
    // missing or unreadable file.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(lancer("pdfinfo", {pdf}).texte));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Three gaps, answered corbeau, arbre and fromage in that order, and a help line. The accented
// letters are single bytes.
const QByteArray kFable = "Le corbeau et le renard\r\n"
                          "Ma\xeetre <corbeau>, sur un <arbre> perch\xe9,\r\n"
                          "Tenait en son bec un <fromage>.\r\n"
                          "@AUne fable de La Fontaine.\r\n";

} // namespace

class tst_feuille_pdf : public QObject {
    Q_OBJECT

    QTemporaryDir dossier;
    // Path to the built program, given by the build as VELM_PROGRAMME.
    const QString programme = QStringLiteral(VELM_PROGRAMME);

    // Every file the tests make sits in one temporary folder, which is also the program's working
    // folder.
    QString fichier(const QString &nom) const { return dossier.filePath(nom); }

private slots:
    void initTestCase()
    {
        // Without pdftotext no sheet can be read back, so skipping here skips every test in the
        // class.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils is not installed");
        ecrire(fichier("fable.tro"), kFable);
    }

    // A fable from a path and a sample named as in the exercise folder,
    // with or without the bank and the key.
    void worksheet_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("pages");
        // One page per exercise; the key adds a third.
        QTest::newRow("plain") << QStringList{} << 2;
        QTest::newRow("bank and key") << QStringList{"--banque", "--corrige"} << 3;
        QTest::newRow("large print, help, answer length") << QStringList{"--gros", "--aide", "--longueur"} << 2;
    }

    void worksheet()
    {
        QFETCH(QStringList, options);
        QFETCH(int, pages);
        const QString pdf = fichier("fiche.pdf");
        // Removing any earlier sheet keeps a previous row's PDF from being read if this run writes
        // nothing.
        QFile::remove(pdf);
        // fable.tro is found in the working folder. animaux.tro is not there and must come from
        // the exercise folder. The names' order is the pages' order.
        const Sortie s = lancer(programme, QStringList{"--fiche"} << options << "-o" << pdf << "fable.tro"
                                                                  << "animaux.tro",
                                dossier.path());
        QVERIFY2(s.code == 0, s.erreurs.constData());
        // A successful run prints nothing on standard output.
        QVERIFY(s.texte.isEmpty());
        QCOMPARE(pages_pdf(pdf), pages);

        // Each exercise on its own page, under the pupil's lines.
        const QString p1 = texte_pdf(pdf, 1), p2 = texte_pdf(pdf, 2);
        QVERIFY2(p1.contains(QStringLiteral("Le corbeau et le renard")) && !p1.contains(u"animaux"), qPrintable(p1));
        QVERIFY(p2.contains(QStringLiteral("Les animaux de la ferme")));
        for (const QString &p : {p1, p2})
            QVERIFY(p.contains(QRegularExpression(QStringLiteral("Nom : _+ Classe : _+ Date : _+"))));
        // Numbered blanks where the answers were, which never show there.
        const bool longueur = options.contains(u"--longueur");
        // "corbeau" 7 letters and "arbre" 5: a pen needs half as much again.
        const QString blancs = QStringLiteral("Maître (1)%1, sur un (2)%2 perché,")
                                   .arg(QString(11, u'_'), QString(longueur ? 8 : 11, u'_'));
        // By default every blank gets 11 underscores: the longest answer has seven letters, and 7
        // × 1.5 = 10.5 rounds up to 11. With --longueur, arbre gets 5 × 1.5 = 7.5, rounded up to
        // 8.
        QVERIFY2(p1.contains(blancs), qPrintable(p1));
        // The third blank's width is left open here; only its number followed by underscores is
        // required.
        QVERIFY(p1.contains(QRegularExpression(QStringLiteral("son bec un \\(3\\)_+\\."))));
        QCOMPARE(p1.contains(u"Aide : Une fable de La Fontaine."), options.contains(u"--aide"));

        const bool banque = options.contains(u"--banque");
        // The bank is sorted rather than in gap order, and its words are joined by en dashes under
        // a heading line.
        QCOMPARE(p1.contains(QStringLiteral("Banque de mots\narbre – corbeau – fromage\n")), banque);
        QCOMPARE(p2.contains(QStringLiteral("boue – coq – cour – mouton – troupeau – vache")), banque);

        // The key alone on the last page.
        const QString cle = QStringLiteral("1. corbeau 2. arbre 3. fromage");
        // The key keeps gap order, unlike the bank, and appears on neither exercise page.
        for (const QString &p : {p1, p2})
            QVERIFY(!p.contains(cle) && !p.contains(u"Corrigé"));
        if (options.contains(u"--corrige")) {
            const QString p3 = texte_pdf(pdf, 3);
            QVERIFY2(p3.startsWith(QStringLiteral("Corrigé\nLe corbeau et le renard\n") + cle), qPrintable(p3));
            QVERIFY(p3.contains(QStringLiteral("1. vache 2. mouton 3. coq 4. cour 5. boue 6. troupeau")));
            // No blanks are drawn on the key page.
            QVERIFY(!p3.contains(u"___"));
        }

        // Every font in the file, nothing left to the printer.
        const QStringList polices =
            QString::fromUtf8(lancer(QStringLiteral("pdffonts"), {pdf}).texte).split(u'\n', Qt::SkipEmptyParts).mid(2);
        // pdffonts prints two header lines and then one row per font. At least one font row must
        // remain.
        QVERIFY(!polices.isEmpty());
        // Fields are counted from the end because font names and types may contain spaces. After
        // emb come sub, uni and the two-part object number, so emb is fifth from the end.
        for (const QString &l : polices)
            QVERIFY2(l.simplified().split(u' ').value(l.simplified().split(u' ').size() - 5) == u"yes", qPrintable(l));
    }

    // A clear message on standard error, a failure status, and no file
    // made, not even a part of one.
    void badInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("dit");
        QTest::newRow("missing file") << QStringList{"absent.tro"} << "absent.tro";
        QTest::newRow("a folder") << QStringList{"un_dossier"} << "un_dossier";
        QTest::newRow("a pipe") << QStringList{"tube.tro"} << "tube.tro";
        QTest::newRow("4 GB") << QStringList{"enorme.tro"} << "enorme.tro";
        // The valid fable comes first, so a failure on the second file must still leave no partial
        // sheet.
        QTest::newRow("unclosed gap") << QStringList{"fable.tro", "ouvert.tro"} << "ouvert.tro";
        QTest::newRow("unknown option") << QStringList{"--bank", "fable.tro"} << "--bank";
    }

    void badInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, dit);
        // The rows share one folder, so the fixtures are remade on each row. mkfifo runs only when
        // the name is free, since it cannot replace an existing pipe.
        QDir().mkpath(fichier("un_dossier"));
        if (!QFileInfo::exists(fichier("tube.tro")))
            QCOMPARE(::mkfifo(QFile::encodeName(fichier("tube.tro")).constData(), 0600), 0);
        QFile enorme(fichier("enorme.tro"));
        // qint64(4) << 30 is 4294967296 bytes. The shift is done in 64 bits because 4 << 30 would
        // overflow int.
        QVERIFY(enorme.open(QIODevice::WriteOnly) && enorme.resize(qint64(4) << 30)); // sparse
        enorme.close();
        ecrire(fichier("ouvert.tro"), "T\r\nLe <chat dort\r\n");

        // A fresh output folder, so any leftover, hidden files included, shows up in the listing
        // below.
        QTemporaryDir sortie;
        const Sortie s = lancer(programme, QStringList{"--fiche", "-o", sortie.filePath("f.pdf")} << arguments,
                                dossier.path());
        QVERIFY(s.code > 0);
        // The message carries the velm: prefix and names the offending argument. Standard error is
        // decoded with the local 8-bit encoding.
        QVERIFY2(s.erreurs.contains("velm: ") && QString::fromLocal8Bit(s.erreurs).contains(dit), s.erreurs.constData());
        QVERIFY(s.texte.isEmpty());
        QCOMPARE(QDir(sortie.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // Where nothing can be made, the message names the file and its folder.
    void unwritableOutput_data()
    {
        QTest::addColumn<QString>("sortie");
        QTest::newRow("read-only folder") << "lecture_seule/f.pdf";
        QTest::newRow("missing folder") << "nulle_part/f.pdf";
        QTest::newRow("a folder under the name") << "un_dossier";
        QTest::newRow("a system folder") << "/proc/f.pdf";
    }

    void unwritableOutput()
    {
        QFETCH(QString, sortie);
        // Root is not stopped by the missing write permission, so this row could not fail.
        if (sortie.startsWith(u"lecture_seule") && ::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        QDir().mkpath(fichier("lecture_seule"));
        // Owner may read and enter the folder but not write to it.
        QFile::setPermissions(fichier("lecture_seule"), QFile::ReadOwner | QFile::ExeOwner);
        QDir().mkpath(fichier("un_dossier"));
        // Relative outputs resolve against the test folder, which is the working folder;
        // /proc/f.pdf is absolute.
        const Sortie s = lancer(programme, {"--fiche", "-o", sortie, "fable.tro"}, dossier.path());
        QVERIFY(s.code > 0);
        // The message must hold the last path component, f.pdf or un_dossier.
        QVERIFY2(QString::fromLocal8Bit(s.erreurs).contains(QFileInfo(sortie).fileName()), s.erreurs.constData());
        // For un_dossier a folder exists under the name, but it is not a file, so this check holds
        // on every row.
        QVERIFY(!QFileInfo(QDir(dossier.path()).filePath(sortie)).isFile());
        QCOMPARE(QDir(fichier("lecture_seule")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    // The dialog gives the options ticked, and the same width by default.
    void optionsDialog()
    {
        AppliTemporaire a;
        choix_feuille d(a.etat);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Every box starts unticked, and same width is the default.
        QVERIFY(!d.options().banque && !d.options().corrige && !d.options().gros && !d.options().aide);
        QVERIFY(!d.options().largeur_reponse);
        d.grab().save(QStringLiteral("choix_feuille.png"));
        // Focus and the space bar toggle each button as a user would. Choosing the per-answer
        // width takes the check away from same width.
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{d.Coche_banque, d.Coche_gros,
                                                                           d.Option_largeur_reponse}) {
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Space);
        }
        const OptionsFeuille o = d.options();
        QVERIFY(o.banque && !o.corrige && o.gros && !o.aide && o.largeur_reponse);
        QVERIFY(!d.Option_meme_largeur->isChecked());
    }

    // From the group settings: the selected exercise, the options, the save
    // dialog, then the desktop's viewer on the file written.
    void fromGroupSettings()
    {
        AppliTemporaire a;
        // The state gets one exercise file, so the source list shows a single entry.
        ecrire_exercices(a.etat, {{"FABLE.TRO", kFable}});
        parametres w(a.etat);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.source().size(), 1);
        w.Liste_source->setCurrentIndex(w.Liste_source->model()->index(0, 0));
        QTemporaryDir documents;
        const QString pdf = documents.filePath(QStringLiteral("classe.pdf"));
        // The two handlers answer, in order, the modal dialogs the button opens. The options
        // dialog gets its key box ticked, then the save dialog is pointed at the target PDF.
        enchainer({[](QWidget *d) {
                       auto *c = static_cast<choix_feuille *>(d);
                       c->Coche_corrige->setChecked(true);
                       c->accept();
                   },
                   [&pdf](QWidget *d) {
                       auto *f = static_cast<QFileDialog *>(d);
                       f->selectFile(pdf);
                       static_cast<QDialog *>(f)->accept();
                   }});
        QList<QUrl> ouverts;
        // The desktop opener is swapped for one that records each URL and reports success. The
        // previous opener is put back after the click.
        const Opener avant = replaceOpener([&](const QUrl &u) { ouverts << u; return true; });
        QTest::mouseClick(w.Btn_feuille, Qt::LeftButton);
        replaceOpener(avant);
        QCOMPARE(ouverts, QList<QUrl>{QUrl::fromLocalFile(pdf)});
        // One exercise plus the key page makes two pages, with the key on the second.
        QCOMPARE(pages_pdf(pdf), 2);
        QVERIFY(texte_pdf(pdf, 2).contains(QStringLiteral("1. corbeau 2. arbre 3. fromage")));
        w.grab().save(QStringLiteral("parametres_feuille.png"));
    }
};

QTEST_MAIN(tst_feuille_pdf)
#include "tst_feuille_pdf.moc"

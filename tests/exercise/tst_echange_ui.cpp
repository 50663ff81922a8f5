// SPDX-License-Identifier: GPL-3.0-or-later
// Exchange as the teacher meets it: the built program's `velm --exporter`
// and `velm --importer` without a display, bad input refused with nothing
// written outside the folder; the settings window's Export button and the
// editor's import dialog with its report.
#include "editor/ouvre.h"
#include "exercise/echange_ui.h"
#include "foundation/etat_partage.h"
#include "foundation/label_bouton.h"
#include "groups/parametres.h"

#include "commun/appli.h"
#include "commun/fichiers.h"
#include "commun/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QListView>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

#include <sys/stat.h>

using namespace velm;

namespace {

// Result of one run of the program. The code stays -1 when the process did not exit normally.
// Standard error is decoded as UTF-8, because every report is checked there. Standard output is
// kept as raw bytes so that a test can require it to be empty.
struct Sortie {
    int code = -1;
    QString erreurs;
    QByteArray texte;
};

// Runs the program to its end without a display.
Sortie lancer(const QStringList &arguments, const QString &dossier)
{
    QProcess p;
    // Removing DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM from a copy of the current environment
    // leaves the child no display to reach, so any command that tried to open a window would fail
    // here.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    // Relative arguments such as "sortie", "q.xml" or "A.TRO" resolve against this folder, so
    // every file the run writes lands where the test looks.
    p.setWorkingDirectory(dossier);
    // VELM_PROGRAMME is a compile-time macro naming the built program; the arguments are passed as
    // a list, with no shell in between.
    p.start(QStringLiteral(VELM_PROGRAMME), arguments);
    // A run that hangs is killed after 60 seconds. It then counts as not ending normally, so the
    // test sees code -1 and no expected status.
    if (!p.waitForFinished(60000))
        p.kill();
    // The exit code is only taken when the process exited normally; a crash or a kill yields -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError()),
            p.readAllStandardOutput()};
}

QString fixture(const char *nom)
{
    // The fixture folder is fixed at compile time from the source tree, so fixtures are read in
    // place and never copied.
    return QStringLiteral(VELM_SOURCE_DIR "/tests/fixtures/echange/") + QLatin1StringView(nom);
}

// Every file under a folder with its bytes.
QMap<QString, QByteArray> arbre(const QString &dossier)
{
    QMap<QString, QByteArray> m;
    // QDir::System is needed so that the fifo created by importCommand appears in the snapshot.
    // QDir::Hidden catches dot files. Subdirectories makes the walk cover every level, so a file
    // written anywhere under the root shows up.
    QDirIterator it(dossier, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // Keys are paths relative to the walked folder, so the "before" and "after" snapshots
        // compare by name. A non-regular entry such as the fifo is recorded with empty bytes,
        // because opening a fifo for reading would wait for a writer.
        m.insert(QDir(dossier).relativeFilePath(f), QFileInfo(f).isFile() ? lire(f) : QByteArray());
    }
    return m;
}

// A whole exercise file as stored on disk: title line, text with gaps in angle brackets, an @A
// help line and option lines. It uses CRLF endings and single-byte accented letters. exportCommand
// requires the Moodle round trip to give back exactly these bytes.
const QByteArray kFable = "Le corbeau et le renard\r\n"
                          "Ma\xeetre <corbeau>, sur un <arbre> perch\xe9,\r\n"
                          "Tenait en son bec un <fromage>.\r\n"
                          "@AUne fable de La Fontaine.\r\n"
                          "@P1\r\n@G1\r\n@T2\r\n@LF\r\n";

} // namespace

// ici_ is taken when the object is built. Screenshots are saved there, whatever folder a test
// later works in.
class tst_echange_ui : public QObject {
    Q_OBJECT

    QString ici_ = QDir::currentPath();

private slots:
    // Bad input to `velm --importer`: a report on standard error, a
    // non-zero exit, nothing written outside the folder and nothing there
    // replaced; what can be read is written under new names.
    void importCommand_data()
    {
        // Each row gives the arguments after "-o sortie", the expected exit status, how many new
        // files must appear under the temporary root, and a phrase the standard-error report must
        // contain.
        QTest::addColumn<QStringList>("fichiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("ecrits");
        QTest::addColumn<QString>("dit");
        // A name that does not exist, a directory ("sous") and a fifo ("tube") are all refused
        // with the same unreadable-file message. All three are prepared by importCommand.
        QTest::newRow("missing") << QStringList{"absent.xml"} << 1 << 0 << "ne peut pas être lu";
        QTest::newRow("directory") << QStringList{"sous"} << 1 << 0 << "ne peut pas être lu";
        QTest::newRow("fifo") << QStringList{"tube"} << 1 << 0 << "ne peut pas être lu";
        // The traversal archive still exits with status 1, yet one new file is expected. The
        // readable exercise is written into "sortie" while the report names the entry that points
        // outside its folder.
        QTest::newRow("traversal") << QStringList{fixture("traversee.h5p")} << 1 << 1 << "hors de son dossier";
        QTest::newRow("bomb") << QStringList{fixture("bombe.h5p")} << 1 << 0 << "content.json dépasse 16 Mo";
        QTest::newRow("bad xml") << QStringList{"casse.xml"} << 1 << 0 << "pas un XML correct";
        // rires.xml declares entities built from other entities in an inline DTD; the run must
        // refuse it and mention the DTD.
        QTest::newRow("entities") << QStringList{"rires.xml"} << 1 << 0 << "DTD";
        // signe.txt holds "2 ≠ [3]" on its second line, so the sign sits at column 3 after "2 ".
        // Without --remplacer the whole file is refused.
        QTest::newRow("character") << QStringList{"signe.txt"} << 1 << 0 << "« ≠ » ligne 2, colonne 3";
        // With --remplacer the same file is accepted with status 0. Its one exercise is written,
        // and the report says under which name.
        QTest::newRow("replaced") << QStringList{"--remplacer", "signe.txt"} << 0 << 1 << "écrit sous";
        // Four good files in four formats give eleven exercises. The report must carry the title
        // of one of them followed by a colon.
        QTest::newRow("good ones") << QStringList{fixture("moodle.xml"), fixture("conte.h5p"), fixture("quiz.gift"),
                                                  fixture("crochets.txt")}
                                   << 0 << 11 << "Le loup et l'agneau :";
    }
    void importCommand()
    {
        QFETCH(QStringList, fichiers);
        QFETCH(int, code);
        QFETCH(int, ecrits);
        QFETCH(QString, dit);
        QTemporaryDir racine;
        // The working folder is nested two levels below the snapshot root. A write into "a", into
        // the root or into the working folder itself, rather than into "sortie", therefore appears
        // as a new key and fails the count or the prefix check.
        const QString travail = racine.filePath("a/b");
        QVERIFY(QDir().mkpath(travail + "/sous"));
        QVERIFY(QDir().mkpath(travail + "/sortie"));
        // mkfifo is POSIX; status 0 means the fifo exists, so the "fifo" row really meets one.
        QCOMPARE(mkfifo(QFile::encodeName(travail + "/tube").constData(), 0600), 0);
        // The closing </question> tag is missing, so the document is not well-formed XML.
        ecrire(travail + "/casse.xml", "<quiz><question type=\"cloze\"><name><text>A</text></name></quiz>");
        ecrire(travail + "/rires.xml", "<!DOCTYPE quiz [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
                                       "<quiz><question type=\"cloze\"><name><text>&b;</text></name></question></quiz>");
        ecrire(travail + "/signe.txt", "Signes\n2 \xe2\x89\xa0 [3]\n");
        // A file already in the output folder must keep its bytes. BABA.TRO is the name the lowest
        // draws produce, so a writer that picked it without checking would replace "garde".
        ecrire(travail + "/sortie/BABA.TRO", "garde");
        // Snapshot of the entire root before the run; it is compared against the one taken
        // afterward.
        const QMap<QString, QByteArray> avant = arbre(racine.path());
        const Sortie s = lancer(QStringList{"--importer", "-o", "sortie"} << fichiers, travail);
        QCOMPARE(s.code, code);
        QVERIFY2(s.erreurs.contains(dit), qPrintable(s.erreurs));
        QVERIFY(s.texte.isEmpty());
        QMap<QString, QByteArray> apres = arbre(racine.path());
        QStringList nouveaux;
        // Every file that existed before must keep identical bytes; only keys that are new are
        // collected.
        for (auto it = apres.cbegin(); it != apres.cend(); ++it) {
            if (!avant.contains(it.key()))
                nouveaux += it.key();
            else
                QCOMPARE(it.value(), avant.value(it.key()));
        }
        QCOMPARE(nouveaux.size(), ecrits);
        for (const QString &n : std::as_const(nouveaux)) {
            // Each new file must lie in a/b/sortie and carry the .TRO extension, so nothing lands
            // beside the inputs or above the working folder.
            QVERIFY2(n.startsWith("a/b/sortie/") && n.endsWith(".TRO"), qPrintable(n));
            // Each reads as an exercise the window takes.
            QCOMPARE(refus_exercice(lire_exercice(racine.filePath(n), Catalogue())), 0);
        }
    }

    // Usage errors give the usage line and status 2, writing nothing.
    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("dit");
        // Two usage lines: import errors must show the first, export errors the second.
        const QString importer = "Usage : velm --importer", exporter = "Usage : velm --exporter";
        QTest::newRow("import without folder") << QStringList{"--importer", "a.xml"} << importer;
        // A -o folder that does not exist gets its own message rather than the usage line, and
        // still status 2.
        QTest::newRow("import into a missing folder") << QStringList{"--importer", "-o", "nulle", "a.xml"}
                                                      << "Le dossier n'existe pas : nulle";
        QTest::newRow("import unknown option") << QStringList{"--importer", "-x", "-o", ".", "a.xml"} << importer;
        QTest::newRow("export without format") << QStringList{"--exporter", "-o", "x.xml", "A.TRO"} << exporter;
        QTest::newRow("export unknown format") << QStringList{"--exporter", "pdf", "-o", "x", "A.TRO"}
                                               << "Format inconnu : pdf";
        QTest::newRow("export without files") << QStringList{"--exporter", "moodle", "-o", "x.xml"} << exporter;
        // H5P writes one file per exercise, so two exercises need -o to name a folder; "x.h5p" is
        // refused even though both inputs exist.
        QTest::newRow("several h5p into a file") << QStringList{"--exporter", "h5p", "-o", "x.h5p", "A.TRO", "A.TRO"}
                                                 << "-o doit nommer un dossier";
    }
    void usage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, dit);
        QTemporaryDir d;
        // The input exists in every row, so the refusal comes from the arguments, not from a
        // missing file.
        ecrire(d.filePath("A.TRO"), kFable);
        const Sortie s = lancer(arguments, d.path());
        QCOMPARE(s.code, 2);
        QVERIFY2(s.erreurs.contains(dit), qPrintable(s.erreurs));
        // Only A.TRO may remain in the folder, proving a refused command created no output file.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"A.TRO"});
    }

    // `velm --exporter`: one Moodle file for all, one file each for H5P and
    // text in a folder; an exercise the format cannot carry is named, the
    // others are written, and the status says so.
    void exportCommand()
    {
        QTemporaryDir d;
        ecrire(d.filePath("FABLE.TRO"), kFable);
        // A gap answer containing "~" cannot be carried in Moodle. Exporting both files is
        // expected to write only FABLE, name TILDE and its first gap in the report, and exit with
        // 1.
        ecrire(d.filePath("TILDE.TRO"), "Tilde\r\nUn <a~b> ici.\r\n");
        Sortie s = lancer({"--exporter", "moodle", "-o", "q.xml", "FABLE.TRO", "TILDE.TRO"}, d.path());
        QCOMPARE(s.code, 1);
        QVERIFY2(s.erreurs.contains("1 exercice(s) écrit(s).") && s.erreurs.contains("Tilde :")
                     && s.erreurs.contains("le trou 1 contient « ~ »"),
                 qPrintable(s.erreurs));
        // Reading the written Moodle file back must give one exercise, which shows TILDE was left
        // out and not written partly.
        const Import import = lire_moodle(lire(d.filePath("q.xml")));
        QCOMPARE(import.exercices.size(), 1);
        // After ajuster with false, the first part's bytes equal kFable, so the round trip keeps
        // title, gaps, help and options byte for byte.
        QCOMPARE(octets_exercice(ajuster(import.exercices[0], false).parties[0]), kFable);

        QVERIFY(QDir(d.path()).mkdir("h5p"));
        // An existing FABLE.h5p in the target folder must survive. The export writes FABLE-2.h5p
        // beside it instead, as the sorted listing below shows.
        ecrire(d.filePath("h5p/FABLE.h5p"), "garde");
        s = lancer({"--exporter", "h5p", "-o", "h5p", "FABLE.TRO", "TILDE.TRO"}, d.path());
        QCOMPARE(s.code, 0);
        QVERIFY2(s.erreurs.contains("H5P.Blanks 1.14"), qPrintable(s.erreurs));
        QCOMPARE(QDir(d.filePath("h5p")).entryList(QDir::Files),
                 (QStringList{"FABLE-2.h5p", "FABLE.h5p", "TILDE.h5p"}));
        QCOMPARE(lire(d.filePath("h5p/FABLE.h5p")), QByteArray("garde"));
        // Unlike Moodle, H5P keeps "~" inside the answer, so TILDE is written and reads back with
        // answer "a~b".
        QCOMPARE(lire_h5p(lire(d.filePath("h5p/TILDE.h5p")), "TILDE.h5p").exercices.value(0).reponses,
                 QStringList{"a~b"});

        // For one exercise in text format, -o names a file. The output is UTF-8 with gaps in
        // square brackets and the help after a "---" line, with the option lines left out.
        s = lancer({"--exporter", "texte", "-o", "fable.txt", "FABLE.TRO"}, d.path());
        QCOMPARE(s.code, 0);
        QCOMPARE(lire(d.filePath("fable.txt")),
                 QByteArray("Le corbeau et le renard\r\nMa\xc3\xaetre [corbeau], sur un [arbre] perch\xc3\xa9,\r\n"
                            "Tenait en son bec un [fromage].\r\n---\r\nUne fable de La Fontaine.\r\n"));
    }

    // The settings window's button: the chosen exercise, the format, the
    // save dialog, then the report.
    void exportFromSettings()
    {
        AppliTemporaire a;
        // One exercise is placed in the shared state, so the settings window's source list has a
        // row to select.
        ecrire_exercices(a.etat, {{"FABLE.TRO", kFable}});
        parametres w(a.etat);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The Export button and the print checkbox's label must not share any pixels in the
        // laid-out window.
        QVERIFY(w.Btn_exporter->geometry().intersected(w.Etiqu_cocheImpression->geometry()).isEmpty());
        w.grab().save(ici_ + "/parametres_exporter.png");
        // The export acts on the exercise selected in Liste_source, so the first row is selected
        // before clicking.
        w.Liste_source->setCurrentIndex(w.Liste_source->model()->index(0, 0));
        QTemporaryDir documents;
        const QString chemin = documents.filePath("fable.h5p");
        QString rapport;
        // Each callback handles one dialog, in the order they open: the format choice, the save
        // dialog, then the report box. The click below runs the whole chain before it returns.
        enchainer({[this](QWidget *d) {
                       auto *c = static_cast<choix_export *>(d);
                       c->grab().save(ici_ + "/choix_export.png");
                       // Choosing H5P makes the save dialog and the written file use that format.
                       c->Option_h5p->setChecked(true);
                       c->accept();
                   },
                   [&chemin](QWidget *d) {
                       auto *f = static_cast<QFileDialog *>(d);
                       f->selectFile(chemin);
                       // The cast to QDialog calls the base accept, so the file chosen by
                       // selectFile is taken as the answer.
                       static_cast<QDialog *>(f)->accept();
                   },
                   [&rapport](QWidget *d) {
                       auto *m = static_cast<QMessageBox *>(d);
                       rapport = m->text();
                       m->accept();
                   }});
        // rapport is only filled by the third callback, so an empty string here means the chain
        // stopped before the report.
        QTest::mouseClick(w.Btn_exporter, Qt::LeftButton);
        QVERIFY2(rapport.contains("1 exercice(s) écrit(s).") && rapport.contains("H5P.Blanks 1.14"),
                 qPrintable(rapport));
        // The saved archive must read back as one exercise whose title is the fable's first line.
        const Import import = lire_h5p(lire(chemin), "fable.h5p");
        QCOMPARE(import.exercices.size(), 1);
        QCOMPARE(import.exercices[0].titre, QStringLiteral("Le corbeau et le renard"));
    }

    // The editor's import dialog offers the formats; the report tells what
    // was kept, question by question, and asks before writing "?".
    void importFromEditor()
    {
        AppliTemporaire a;
        {
            // The dialogs are scoped to this block, so they are destroyed before the import runs
            // on the same state.
            ouvre o(a.etat, ModeOuvre::Importer);
            o.show();
            QVERIFY(QTest::qWaitForWindowExposed(&o));
            // Five format entries are offered; index 1 is Moodle XML, index 3 filters on *.h5p,
            // and index 0 keeps the program's own filter.
            QCOMPARE(o.liste_types->count(), 5);
            QCOMPARE(o.liste_types->itemText(1), QStringLiteral("Moodle XML"));
            // Each kind lists the files its programs write; a text, ours.
            const QString texte = o.saisie_filtre->text();
            o.liste_types->setCurrentIndex(3);
            QCOMPARE(o.saisie_filtre->text(), QStringLiteral("*.h5p"));
            o.liste_types->setCurrentIndex(0);
            QCOMPARE(o.saisie_filtre->text(), texte);
            o.liste_types->setCurrentIndex(1);
            QCOMPARE(o.saisie_filtre->text(), QStringLiteral("*.xml"));
            // With Moodle chosen, the convert checkbox is disabled.
            QVERIFY(!o.Coche_convertir->isEnabled());
            QVERIFY(!o.btn_ok->geometry().intersects(o.liste_types->geometry()));
            o.grab().save(ici_ + "/ouvre_types.png");
            // Insert mode builds no format list at all, so liste_types is null there.
            ouvre inserer(a.etat, ModeOuvre::Inserer);
            QVERIFY(!inserer.liste_types);
        }
        // The exercises folder must exist before import, because the written files are required to
        // land in it.
        QVERIFY(QDir().mkpath(dossier_exercices(a.etat)));
        QTemporaryDir d;
        // Putting "≠" into a title makes the import ask first. In "Le loup ≠ l'agneau" the sign is
        // the ninth character of that line: "Le loup " takes eight.
        ecrire(d.filePath("q.xml"), lire(fixture("moodle.xml")).replace("Le loup et l'agneau", "Le loup ≠ l'agneau"));
        QString question, rapport;
        enchainer({[&question](QWidget *w) {
                       auto *m = static_cast<QMessageBox *>(w);
                       question = m->text();
                       // Answering Yes to the question makes the import replace the sign with "?"
                       // and go on.
                       m->button(QMessageBox::Yes)->click();
                   },
                   [this, &rapport](QWidget *w) {
                       auto *m = static_cast<QMessageBox *>(w);
                       rapport = m->text();
                       m->grab().save(ici_ + "/rapport_import.png");
                       m->accept();
                   }});
        // The import returns the full paths it wrote; nullptr is passed as the parent widget.
        const QStringList ecrits = importer_exercices(a.etat, d.filePath("q.xml"), FormatEchange::Moodle, nullptr);
        QVERIFY2(question.contains("« ≠ » ligne 1, colonne 9") && question.contains("Remplacer"), qPrintable(question));
        QVERIFY2(ecrits.size() == 4, qPrintable(rapport));
        for (const QString &e : ecrits)
            QCOMPARE(QFileInfo(e).absolutePath(), QDir(dossier_exercices(a.etat)).absolutePath());
        // Twenty bytes cover the 18-character title with "?" in place of the sign, plus CRLF, so
        // the replacement reached the file.
        QCOMPARE(lire(ecrits[0]).left(20), QByteArray("Le loup ? l'agneau\r\n"));
        // The report counts four imports and has a "Choix :" entry. It has no line for the title
        // whose sign was replaced. It names a multichoice question that was skipped, and the wrong
        // answers offered for gap 3 that were dropped.
        QVERIFY2(rapport.contains("4 exercice(s) importé(s)") && rapport.contains("Choix :")
                     && !rapport.contains("Le loup ? l'agneau :")
                     && rapport.contains("question de type multichoice : ignorée")
                     && rapport.contains("trou(s) 3 (tout de suite, demain) : les réponses fausses proposées"),
                 qPrintable(rapport));
    }
};

// QTEST_MAIN builds a full GUI application, which the windows and dialogs of the last two tests
// require.
QTEST_MAIN(tst_echange_ui)
#include "tst_echange_ui.moc"

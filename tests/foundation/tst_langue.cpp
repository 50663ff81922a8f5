// SPDX-License-Identifier: GPL-3.0-or-later
// One language's catalogue pair, the one the locale chooses: every shipped
// language runs this suite once (tests/CMakeLists.txt), and so does a
// language a teacher adds. The pair is complete, keeps the captions that name
// files, and every window shows it whole.
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "editor/choix_bibliotheque.h"
#include "editor/editeur.h"
#include "editor/enregistrer.h"
#include "editor/ouvre.h"
#include "exercise/bibliotheque.h"
#include "exercise/exercice.h"
#include "exercise/trous.h"
#include "foundation/aide.h"
#include "foundation/boite_saisie.h"
#include "foundation/global.h"
#include "groups/parametres.h"
#include "results/bilan.h"
#include "results/bilanjr.h"
#include "signin/choix_elv.h"
#include "signin/ouvrir.h"
#include "signin/splash.h"

#include <QCheckBox>
#include <QLabel>
#include <QMap>
#include <QStringDecoder>
#include <QTest>

#include <functional>
#include <memory>

using namespace velm;

namespace {

// Folder with one subfolder of caption files per language, "fr" among them as the reference; every
// path below appends a language code and a file name to it.
const QString kRessources = QStringLiteral(VELM_DATA_DIR "/ressourc/");

// Captions that name files or folders or whose text is stored in files: the
// same in every language, so that a class folder goes from one language to
// another unchanged. 110 and 200 to 204 are the default group name and the
// sample pupils written into a new group's files; 377 to 379 and 381 to 386
// font names; 405 and 408 sound files; 800 the program; 801, 802, 807, 808
// the exercise extension, folder and pattern and the documents folder.
const QList<int> kInvariantes = {110, 200, 201, 202, 203, 204, 377, 378, 379, 381, 382, 383, 384, 385, 386,
                                 405, 408, 800, 801, 802, 807, 808};

// Number and text of every caption line of a pair, in file order.
QMultiMap<int, QString> lignes(const QString &langue)
{
    // Each catalogue entry is read as a three-digit number, one separator character and the text,
    // so "042 Quit" becomes key 42 with text "Quit"; a multimap keeps a number defined twice as
    // two entries, which the duplicate check below relies on.
    Catalogue c;
    charger_catalogue(c, kRessources, langue);
    QMultiMap<int, QString> m;
    for (const QString &e : c.entrees())
        m.insert(e.left(3).toInt(), e.mid(4));
    return m;
}

using Fabrique = std::function<std::unique_ptr<QWidget>(EtatPartage &)>;

// Exercise bytes in the stored layout, with CR LF line ends: a title line, a text line whose words
// in angle brackets are marked, and a line starting with @A; the trous row and the view-only
// editor row both use it.
const QByteArray kExercice = "Les animaux\r\nLe <chat> dort sur le <tapis>.\r\n@AUn chat est un animal.\r\n";

} // namespace

// QTest data columns and QFETCH need the factory type registered as a metatype.
Q_DECLARE_METATYPE(Fabrique)

class TestLangue : public QObject {
    Q_OBJECT
    QString langue_;
    // Created once from shipped caption 164 and kept alive for every test function of the run.
    std::unique_ptr<RepondreNon> non_;
private slots:
    void initTestCase()
    {
        // The language is chosen from the shipped resources and their velm.ini; a locale without
        // its own catalogue folder ends up as French, and comparing French with itself would prove
        // nothing, hence the check on the next line.
        langue_ = langue_installation(kRessources, Reglages(kRessources + QStringLiteral("velm.ini")));
        QVERIFY2(langue_ != u"fr", "no catalogue folder in ressourc/ for this locale");
        non_ = std::make_unique<RepondreNon>(legende_livree(164));
    }

    // An editor that saves UTF-8 or LF line ends spoils the texts without a
    // word: say so here.
    void filesAreWindows1252WithCrLf()
    {
        for (const QString &nom : {QStringLiteral("VELM.TXT"), QStringLiteral("MIV.TXT")}) {
            const QByteArray octets = lire(kRessources + langue_ + u'/' + nom);
            QVERIFY2(octets != "<missing>", qPrintable(nom + " is missing"));
            // Every LF must be preceded by CR: a file with ten LF of which nine follow a CR fails.
            QVERIFY2(octets.count('\n') == octets.count("\r\n"), qPrintable(nom + ": a line ends without CR LF"));
            // Pure ASCII decodes without error as UTF-8 and as Windows-1252 alike; a Windows-1252
            // byte such as 0xE9 followed by a plain letter is invalid UTF-8, so non-ASCII bytes
            // that decode cleanly mean the file was saved as UTF-8. The stateful decoder must run
            // before hasError is read.
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString texte = utf8.decode(octets);
            const bool ascii = std::all_of(octets.cbegin(), octets.cend(), [](char c) { return uchar(c) < 0x80; });
            QVERIFY2(ascii || utf8.hasError(), qPrintable(nom + " is saved as UTF-8, not Windows-1252"));
        }
    }

    void everyCaptionOfTheFrenchPair()
    {
        const QMultiMap<int, QString> francais = lignes(QStringLiteral("fr"));
        const QMultiMap<int, QString> langue = lignes(langue_);
        QStringList manquent, en_trop, doubles;
        // All three lists are filled before any check, so a single failure reports every missing,
        // extra and duplicate number at once.
        for (int n : francais.uniqueKeys())
            if (!langue.contains(n))
                manquent << QString::number(n);
        for (int n : langue.uniqueKeys()) {
            if (!francais.contains(n))
                en_trop << QString::number(n);
            if (langue.count(n) > 1)
                doubles << QString::number(n);
        }
        QVERIFY2(manquent.isEmpty(), qPrintable(QStringLiteral("missing: ") + manquent.join(u' ')));
        QVERIFY2(en_trop.isEmpty(), qPrintable(QStringLiteral("not in French: ") + en_trop.join(u' ')));
        QVERIFY2(doubles.isEmpty(), qPrintable(QStringLiteral("defined twice: ") + doubles.join(u' ')));
        // A caption made only of spaces counts as empty.
        for (int n : langue.uniqueKeys())
            QVERIFY2(!langue.value(n).trimmed().isEmpty(), qPrintable(QStringLiteral("caption %1 is empty").arg(n)));
    }

    void fileCaptionsAgree()
    {
        Catalogue francais, langue;
        charger_catalogue(francais, kRessources, QStringLiteral("fr"));
        charger_catalogue(langue, kRessources, langue_);
        // The fixed captions must match French exactly, or folders and files written in one
        // language would not be found in another.
        for (int n : kInvariantes)
            QVERIFY2(langue.libelle(n) == francais.libelle(n),
                     qPrintable(QStringLiteral("caption %1 must stay \"%2\"").arg(n).arg(francais.libelle(n))));
        // The results window's headings stand over the fixed columns of the
        // result lines.
        const auto barres = [](const QString &t) {
            // Offsets of every bar in the string, e.g. "a|bc|" gives 1 and 4.
            QList<qsizetype> b;
            for (qsizetype i = t.indexOf(u'|'); i >= 0; i = t.indexOf(u'|', i + 1))
                b << i;
            return b;
        };
        // Same bar offsets and same total length, so each translated heading sits over the same
        // fixed-width column of a result line like the one written in the bilan row.
        QCOMPARE(barres(langue.libelle(830)), barres(francais.libelle(830)));
        QCOMPARE(langue.libelle(830).size(), francais.libelle(830).size());
    }

    void everyWindowFits_data()
    {
        // Each row holds a factory that builds one window on a fresh shared state, and may first
        // write the files that window needs.
        QTest::addColumn<Fabrique>("fabrique");
        // Only hints set by the window's code; hints held in accessible descriptions are found at
        // run time.
        QTest::addColumn<QList<int>>("conseils"); // hints shown by the window's own code
        QTest::newRow("Choix_elv") << Fabrique([](EtatPartage &e) -> std::unique_ptr<QWidget> {
            return std::make_unique<Choix_elv>(e);
        }) << QList<int>{142, 143, 144};
        QTest::newRow("splash") << Fabrique([](EtatPartage &e) -> std::unique_ptr<QWidget> {
            return std::make_unique<splash>(e);
        }) << QList<int>{};
        QTest::newRow("ouvrir") << Fabrique([](EtatPartage &e) -> std::unique_ptr<QWidget> {
            e.nom_eleve = QStringLiteral("Chloé");
            // The entry mimics a list line: title padded to 45 characters, then the file name.
            return std::make_unique<ouvrir>(e, QList<Entree>{entree_lue(cadrer_gauche(u"Les animaux", 45) + "ANIMAUX.TRO")});
        }) << QList<int>{};
        QTest::newRow("trous") << Fabrique([](EtatPartage &e) -> std::unique_ptr<QWidget> {
            auto t = std::make_unique<trous>(e, lire_exercice_depuis(kExercice, e.libelles));
            // Stopped so the window does not change while it is grabbed and measured.
            t->chrono->stop();
            return t;
        }) << QList<int>{};
        QTest::newRow("bilan") << Fabrique([](EtatPartage &e) -> std::unique_ptr<QWidget> {
            e.nom_eleve = QStringLiteral("Chloé");
            e.fichier_resultats = QStringLiteral("EXO_0002.DAT");
            // One result line with bar-separated fixed-width fields, so the results window has a
            // row to lay out.
            ecrire(e.chemin_bilan + e.fichier_resultats,
                   "26-03-01|Les animaux                                  |   2|   2|   1|   0|  30|\r\n");
            return std::make_unique<bilan>(e);
        }) << QList<int>{};
        QTest::newRow("bilanjr") << Fabrique([](EtatPartage &e) -> std::unique_ptr<QWidget> {
            return std::make_unique<bilanjr>(e);
        }) << QList<int>{};
        QTest::newRow("paramètres") << Fabrique([](EtatPartage &e) -> std::unique_ptr<QWidget> {
            auto p = std::make_unique<parametres>(e);
            p->Coche_motPasse->click(); // shows the password box and the pupil password line
            return p;
        }) << QList<int>{};
        QTest::newRow("Editeur") << Fabrique([](EtatPartage &e) -> std::unique_ptr<QWidget> {
            auto f = std::make_unique<Editeur>(e, ModeEditeur::Nouveau);
            f->coche_aide->setChecked(true);
            return f;
        }) << QList<int>{};
        QTest::newRow("Editeur, view only") << Fabrique([](EtatPartage &e) -> std::unique_ptr<QWidget> {
            // The view-only editor opens an existing file, so the folder and the file are created
            // first.
            QDir().mkpath(dossier_exercices(e));
            ecrire(dossier_exercices(e) + QStringLiteral("/ANIMAUX.TRO"), kExercice);
            return std::make_unique<Editeur>(e, ModeEditeur::Consulter, dossier_exercices(e) + QStringLiteral("/ANIMAUX.TRO"));
        }) << QList<int>{};
        QTest::newRow("enregistrer") << Fabrique([](EtatPartage &e) -> std::unique_ptr<QWidget> {
            return std::make_unique<enregistrer>(e, dossier_exercices(e) + QStringLiteral("/ANIMAUX.TRO"));
        }) << QList<int>{};
        QTest::newRow("ouvre") << Fabrique([](EtatPartage &e) -> std::unique_ptr<QWidget> {
            return std::make_unique<ouvre>(e, ModeOuvre::Ouvrir);
        }) << QList<int>{};
        QTest::newRow("choix_bibliothèque") << Fabrique([](EtatPartage &e) -> std::unique_ptr<QWidget> {
            // Two samples from the source data folder are copied into the temporary program's
            // library, so the chooser has levels and files to list.
            for (const QString f : {"cp-ce1/SON_OU.TRO", "english/DAYS.TRO"}) {
                QDir().mkpath(QFileInfo(dossier_bibliotheque(e) + u'/' + f).path());
                QFile::copy(QStringLiteral(VELM_DATA_DIR "/bibliotheque/") + f, dossier_bibliotheque(e) + u'/' + f);
            }
            return std::make_unique<choix_bibliotheque>(e);
        }) << QList<int>{};
        QTest::newRow("aide") << Fabrique([](EtatPartage &e) -> std::unique_ptr<QWidget> {
            return std::make_unique<aide>(e);
        }) << QList<int>{};
        // The input box with each prompt it shows: the questions asked
        // behind a password, then the pupils' own prompts.
        for (int question : {46, 47, 48, 153, 156, 162, 164, 167, 318, 159, 161})
            QTest::addRow("boîte_saisie %d", question) << Fabrique([question](EtatPartage &e) -> std::unique_ptr<QWidget> {
                auto b = std::make_unique<boite_saisie>(e);
                // Prompts 159 and 161 are shown as they are; every other prompt gets caption 120
                // appended on a new line, making the box taller.
                const bool mot_passe = question != 159 && question != 161;
                b->Etiqu_comment->setText(e.libelle(question) + (mot_passe ? kCrLf + e.libelle(120) : QString()));
                return b;
            }) << QList<int>{};
    }
    void everyWindowFits()
    {
        QFETCH(Fabrique, fabrique);
        QFETCH(QList<int>, conseils);
        // A fresh temporary program per row, so files written by one factory never reach another
        // window.
        AppliTemporaire a;
        // The temporary program must pick the same language as initTestCase, or the window would
        // be checked in the wrong catalogue.
        QCOMPARE(a.etat.langue, langue_);
        const std::unique_ptr<QWidget> w = fabrique(a.etat);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The image is named after language and row, e.g. a row "aide" gives a file ending in
        // "-aide.png", so a failure can be looked at.
        w->grab().save(QStringLiteral("%1-%2.png").arg(langue_, QString::fromUtf8(QTest::currentDataTag())));
        // Overlapping and overflowing widgets found in the window as shown.
        QStringList defauts = disposition::defauts(w.get(), disposition::empiles(w.get()), disposition::debordent(w.get()));
        // Every hint the window's hint line can show.
        if (auto *ligne = w->findChild<QLabel *>(QStringLiteral("Etiqu_conseil"))) {
            QStringList textes;
            for (const QWidget *c : w->findChildren<QWidget *>())
                if (!c->accessibleDescription().isEmpty())
                    textes << c->accessibleDescription();
            for (int n : conseils)
                textes << a.etat.libelle(n);
            for (const QString &t : textes) {
                ligne->setText(t);
                if (const QString c = disposition::coupe(ligne); !c.isEmpty())
                    defauts << QStringLiteral("hint line clips its caption: ") + c;
            }
            // Cleared so the line is left empty before the window closes.
            ligne->clear();
        }
        w->close();
        // The verdict comes after the window is closed, and lists every fault found at once.
        QVERIFY2(defauts.isEmpty(), qPrintable(defauts.join(QStringLiteral("; "))));
    }
};

VELM_TEST_FENETRES(TestLangue)
#include "tst_langue.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The class overview window: reached from the main window only behind the
// group's confirmation, sorted, a cell's attempts, the chart, the CSV and
// the print, with the mouse and with the keyboard alone.
#include "commun/appli.h"
#include "commun/classe.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "foundation/c_fic.h"
#include "foundation/label_bouton.h"
#include "groups/reglages.h"
#include "platform/opener.h"
#include "results/progres.h"
#include "results/resultats_classe.h"
#include "signin/choix_elv.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace velm;

namespace {

QStringList noms(const resultats_classe &w)
{
    QStringList n;
    for (int r = 0; r < w.grille->model()->rowCount(); ++r)
        n << w.grille->model()->headerData(r, Qt::Vertical).toString();
    return n;
}

QStringList textes_essais(QWidget *fenetre)
{
    QStringList t;
    auto *liste = fenetre->findChild<QTableWidget *>(QStringLiteral("liste_essais"));
    for (int r = 0; liste && r < liste->rowCount(); ++r) {
        QStringList rangee;
        for (int c = 0; c < liste->columnCount(); ++c)
            rangee << liste->item(r, c)->text();
        t << rangee.join(u'|');
    }
    return t;
}

void cliquer_cellule(QTableView *g, int r, int c)
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, c)).center());
}

// Where each mark first stands in `octets` from `debut`, in the marks' order.
QList<qsizetype> places(const QByteArray &octets, const QList<QByteArray> &marques, qsizetype debut = 0)
{
    QList<qsizetype> p;
    for (const QByteArray &m : marques)
        p << octets.indexOf(m, debut);
    return p;
}

void cliquer_entete(QTableView *g, int c)
{
    QHeaderView *h = g->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
}

} // namespace

class TestResultatsClasse : public QObject {
    Q_OBJECT
    std::unique_ptr<RepondreNon> non_;
private slots:
    void initTestCase() { non_ = std::make_unique<RepondreNon>(legende_livree(164)); }

    // The entry point: in the free stretch of the group row, covering no
    // other control, with its hint and a name for screen readers.
    void entryPoint()
    {
        AppliTemporaire a;
        ecrire_classe_exemple(a.etat);
        Choix_elv f(a.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QRect place = f.btn_resultats_classe->geometry();
        for (QWidget *autre : f.support_noms->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (autre != f.btn_resultats_classe && autre->isVisible() && autre->objectName() != u"bordure"_qs)
                QVERIFY2(!place.intersects(autre->geometry()), qPrintable(autre->objectName()));
        }
        QMouseEvent survol(QEvent::MouseMove, QPointF(2, 2), f.btn_resultats_classe->mapToGlobal(QPointF(2, 2)),
                           Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.btn_resultats_classe, &survol);
        QCOMPARE(f.Etiqu_conseil->text(), a.etat.libelle(931));
        QCOMPARE(f.btn_resultats_classe->accessibleName(), a.etat.libelle(930));
        f.support_noms->grab().save(QStringLiteral("choix_elv-resultats_classe.png"));
    }

    // The control and Ctrl+R open the window only after the same yes/no
    // question or password as the group settings.
    void opensOnlyWhenConfirmed_data()
    {
        QTest::addColumn<bool>("protege");
        QTest::addColumn<QString>("reponse"); // "oui"/"non" for the question
        QTest::addColumn<bool>("clavier");
        QTest::addColumn<bool>("ouvre");
        QTest::newRow("yes") << false << "oui" << false << true;
        QTest::newRow("no") << false << "non" << false << false;
        QTest::newRow("yes, Ctrl+R") << false << "oui" << true << true;
        QTest::newRow("group password, any case") << true << "oURS" << false << true;
        QTest::newRow("master password, Ctrl+R") << true << "pludex" << true << true;
        QTest::newRow("wrong password") << true << "Faux" << false << false;
        QTest::newRow("wrong password, Ctrl+R") << true << "Faux" << true << false;
    }
    void opensOnlyWhenConfirmed()
    {
        QFETCH(bool, protege);
        QFETCH(QString, reponse);
        QFETCH(bool, clavier);
        QFETCH(bool, ouvre);
        AppliTemporaire a;
        ecrire_classe_exemple(a.etat);
        if (protege)
            QVERIFY(ecrire_parametres_groupe(a.etat, 0, {u"CM1"_qs, true, u"Ours"_qs, false}));
        Choix_elv f(a.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.btn_resultats_classe->text(), a.etat.libelle(930));
        QVERIFY(f.btn_resultats_classe->isVisible());

        QString question;
        if (!protege)
            repondre_message(reponse == "oui" ? QMessageBox::Yes : QMessageBox::No, &question);
        else
            repondre_saisie(reponse, true, &question);
        int lignes = -1;
        QPointer<QTimer> attente = quand_modal(
            [&](QWidget *w) {
                lignes = static_cast<resultats_classe *>(w)->grille->model()->rowCount();
                w->close();
            },
            QStringLiteral("resultats_classe"));
        if (clavier)
            QTest::keyClick(&f, Qt::Key_R, Qt::ControlModifier);
        else
            QTest::mouseClick(f.btn_resultats_classe, Qt::LeftButton);
        delete attente.data();
        QVERIFY(question.startsWith(a.etat.libelle(958)));
        QCOMPARE(lignes, ouvre ? 6 : -1);
    }

    // The grid of the sample group, in roster order at first; sorted by an
    // exercise from its heading (best first, then the other way), by name
    // from the list, and back to the roster's order; the last row stays
    // last.
    void grid()
    {
        AppliTemporaire a;
        ecrire_classe_exemple(a.etat);
        a.etat.nom_groupe = u"CM1"_qs;
        resultats_classe w(a.etat);
        w.resize(1100, 420);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList roster{"Zoé", "Adam", "Élodie", "bruno", "Chloé; \"C\"", "Classe"};
        QCOMPARE(noms(w), roster);
        QCOMPARE(w.Liste_tri->currentText(), u"Ordre de la classe"_qs);
        QAbstractItemModel *m = w.grille->model();
        QCOMPARE(m->columnCount(), 5);
        QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), u"Les animaux"_qs);
        QCOMPARE(m->index(0, 3).data().toString(), u"10/10 ×2 ? Ø"_qs);
        QCOMPARE(m->index(1, 3).data().toString(), QString());
        QVERIFY(!m->index(1, 3).data(Qt::BackgroundRole).isValid()); // not done: plain
        QVERIFY(m->index(0, 3).data(Qt::BackgroundRole).isValid());
        QCOMPARE(m->index(5, 3).data().toString(), u"4 · méd. 80 %"_qs);
        QCOMPARE(m->index(1, 3).data(Qt::AccessibleTextRole).toString(), u"Adam - Les animaux : pas encore fait"_qs);
        QVERIFY(w.Etiqu_illisibles->isVisible());
        QCOMPARE(w.Etiqu_illisibles->text(), u"2 lignes illisibles"_qs);
        w.grab().save(QStringLiteral("resultats_classe.png"));

        cliquer_entete(w.grille, 3);
        QCOMPARE(noms(w), (QStringList{"Zoé", "Élodie", "Chloé; \"C\"", "bruno", "Adam", "Classe"}));
        QCOMPARE(w.Liste_tri->currentText(), u"Les animaux"_qs);
        cliquer_entete(w.grille, 3);
        QCOMPARE(noms(w), (QStringList{"bruno", "Chloé; \"C\"", "Zoé", "Élodie", "Adam", "Classe"}));
        cliquer_entete(w.grille, 4); // the others: no ranking, nothing moves
        QCOMPARE(noms(w).first(), u"bruno"_qs);
        w.Liste_tri->setCurrentIndex(1);
        emit w.Liste_tri->activated(1);
        QCOMPARE(noms(w), (QStringList{"Adam", "bruno", "Chloé; \"C\"", "Élodie", "Zoé", "Classe"}));
        QCOMPARE(w.grille->horizontalHeader()->sortIndicatorSection(), -1);
        w.grab().save(QStringLiteral("resultats_classe-nom.png"));
        // The cells follow their pupil.
        QCOMPARE(m->index(4, 3).data().toString(), u"10/10 ×2 ? Ø"_qs);
        QCOMPARE(w.eleve_a_la_rangee(4), 0);
        cliquer_entete(w.grille, 3);
        w.Liste_tri->setCurrentIndex(0);
        emit w.Liste_tri->activated(0);
        QCOMPARE(noms(w), roster);
        QCOMPARE(w.grille->horizontalHeader()->sortIndicatorSection(), -1);
    }

    // A click on a cell lists that pupil's lines for that exercise; on an
    // empty cell or the last row nothing opens.
    void cellDetail_data()
    {
        QTest::addColumn<int>("rangee");
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QStringList>("lignes");
        QTest::newRow("two attempts") << 0 << 3
                                      << QStringList{"26-01-05|Les animaux|8/10|0|3|2:00",
                                                     "26-01-12|Les animaux|10/10|1|0|1:30"};
        QTest::newRow("quoted title") << 0 << 2 << QStringList{"26-01-15|Le \"chat\" noir|4/4|0|0|0:30"};
        QTest::newRow("others") << 4 << 4
                                << QStringList{"25-11-01|Ancien exercice|2/3|0|1|0:50", "25-11-02|Autre ancien|1/1|0|0|0:10"};
        QTest::newRow("not done") << 1 << 3 << QStringList();
        QTest::newRow("last row") << 5 << 3 << QStringList();
    }
    void cellDetail()
    {
        QFETCH(int, rangee);
        QFETCH(int, colonne);
        QFETCH(QStringList, lignes);
        AppliTemporaire a;
        ecrire_classe_exemple(a.etat);
        resultats_classe w(a.etat);
        w.resize(1100, 420);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList vu;
        bool ouvert = false;
        QPointer<QTimer> attente = quand_modal(
            [&](QWidget *d) {
                ouvert = true;
                vu = textes_essais(d);
                d->close();
            },
            QStringLiteral("essais"));
        cliquer_cellule(w.grille, rangee, colonne);
        delete attente.data();
        QCOMPARE(ouvert, !lignes.isEmpty());
        QCOMPARE(vu, lignes);
    }

    // Keyboard only: arrows move in the grid, Return lists the cell, Escape
    // closes the list, the sort list and the buttons answer their keys.
    void keyboardOnly()
    {
        AppliTemporaire a;
        ecrire_classe_exemple(a.etat);
        resultats_classe w(a.etat);
        w.resize(1100, 420);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.grille->hasFocus());
        QTest::keyClick(w.grille, Qt::Key_Down);
        QTest::keyClick(w.grille, Qt::Key_Down);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w.grille, Qt::Key_Right);
        QCOMPARE(w.grille->currentIndex(), w.grille->model()->index(2, 3));
        QStringList vu;
        enchainer({[&](QWidget *d) {
            vu = textes_essais(d);
            QTest::keyClick(d->findChild<QTableWidget *>(QStringLiteral("liste_essais")), Qt::Key_Escape);
        }});
        QTest::keyClick(w.grille, Qt::Key_Return);
        QCOMPARE(vu.size(), 2);
        QVERIFY(vu[0].startsWith(u"26-01-05|Les animaux|10/10|0|"_qs));

        // Every control can be reached with Tab and has a name to be read.
        for (QWidget *c : std::initializer_list<QWidget *>{w.Liste_tri, w.grille, w.btn_progres, w.btn_exporter,
                                                           w.btn_imprimer, w.btn_fermer}) {
            QVERIFY(c->focusPolicy() & Qt::TabFocus);
            QVERIFY(!c->accessibleName().isEmpty() || !static_cast<QPushButton *>(c)->text().isEmpty());
        }
        // The sort list from the keyboard: Down picks the names, then the
        // first exercise.
        w.Liste_tri->setFocus();
        QTest::keyClick(w.Liste_tri, Qt::Key_Down);
        QCOMPARE(w.Liste_tri->currentText(), a.etat.libelle(943));
        QCOMPARE(noms(w).first(), u"Adam"_qs);
        QTest::keyClick(w.Liste_tri, Qt::Key_Down);
        QCOMPARE(w.Liste_tri->currentText(), u"Conjugaison *"_qs);
        QCOMPARE(noms(w).first(), u"Élodie"_qs); // 6/6 before 5/6

        // Alt+P: the chart of the pupil at the current row. (The offscreen
        // platform gives the window no activation back after a dialog.)
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.grille->setFocus();
        w.grille->setCurrentIndex(w.grille->model()->index(1, 3)); // Zoé, after the sort
        QString titre;
        int marques = 0;
        enchainer({[&](QWidget *d) {
            auto *p = static_cast<progres_eleve *>(d);
            titre = p->windowTitle();
            if (p->graphique) {
                marques = int(p->graphique->progres().essais.size() + p->graphique->progres().meilleurs.size());
                p->resize(760, 480);
                p->grab().save(QStringLiteral("progres_eleve.png"));
            }
            QTest::keyClick(p, Qt::Key_Escape);
        }});
        QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(titre, u"Progrès de Zoé"_qs); // a mnemonic clicks after a short delay
        // Five dated attempts, and the best of four titles on the line.
        QCOMPARE(marques, 5 + 4);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // The CSV into the chosen folder, through the save helper; the print
    // opens the RTF table as the other reports; both list the pupils as the
    // grid shows them.
    void exportAndPrint()
    {
        AppliTemporaire a;
        ecrire_classe_exemple(a.etat);
        resultats_classe w(a.etat);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        cliquer_entete(w.grille, 3);
        QCOMPARE(noms(w), (QStringList{"Zoé", "Élodie", "Chloé; \"C\"", "bruno", "Adam", "Classe"}));
        const QList<QByteArray> marques{"Zo", "lodie", "Chlo", "bruno", "Adam"};
        QTemporaryDir dossier;
        QString texte;
        enchainer({[&](QWidget *d) {
                       auto *choix = static_cast<QFileDialog *>(d);
                       choix->setDirectory(dossier.path());
                       choix->selectFile(dossier.path());
                       static_cast<QDialog *>(choix)->accept(); // as its Choose button does
                   },
                   bouton(QMessageBox::Ok, &texte)});
        QTest::mouseClick(w.btn_exporter, Qt::LeftButton);
        const QString csv = dossier.filePath(QStringLiteral("VELM_classe_00.csv"));
        const QList<qsizetype> dans_csv = places(lire(csv), marques);
        QVERIFY2(!dans_csv.contains(-1) && std::is_sorted(dans_csv.cbegin(), dans_csv.cend()),
                 qPrintable(lire(csv)));
        QVERIFY(texte.contains(QDir::toNativeSeparators(csv)));

        QList<QUrl> ouverts;
        const Opener avant = replaceOpener([&](const QUrl &u) { ouverts << u; return true; });
        QTest::mouseClick(w.btn_imprimer, Qt::LeftButton);
        replaceOpener(avant);
        const QString rapport = dossier_temp() + QStringLiteral("VELM_Sortie.rtf");
        QCOMPARE(ouverts, QList<QUrl>{QUrl::fromLocalFile(rapport)});
        const QByteArray rtf = lire(rapport);
        const QList<qsizetype> dans_rtf = places(rtf, marques, rtf.indexOf("\\trowd"));
        QVERIFY(!dans_rtf.contains(-1) && std::is_sorted(dans_rtf.cbegin(), dans_rtf.cend()));
    }

    // The CSV's folder is offered in the documents folder, else in the home
    // folder.
    void exportStartsInDocumentsOrHome_data()
    {
        QTest::addColumn<bool>("documents");
        QTest::newRow("Documents") << true;
        QTest::newRow("no Documents") << false;
    }
    void exportStartsInDocumentsOrHome()
    {
        QFETCH(bool, documents);
        AppliTemporaire a;
        ecrire_classe_exemple(a.etat);
        const QString maison = a.racine.filePath(QStringLiteral("maison"));
        QVERIFY(QDir().mkpath(documents ? maison + QStringLiteral("/Documents") : maison));
        const QByteArray avant = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(maison));
        const auto remettre = qScopeGuard([&] { qputenv("HOME", avant); });
        if (!documents && !dossier_documents(a.etat).isEmpty())
            QSKIP("the application's volume has a documents folder of its own");
        resultats_classe w(a.etat);
        w.show();
        QString offert;
        enchainer({[&](QWidget *d) {
            offert = static_cast<QFileDialog *>(d)->directory().absolutePath();
            static_cast<QDialog *>(d)->reject();
        }});
        QTest::mouseClick(w.btn_exporter, Qt::LeftButton);
        QCOMPARE(offert, documents ? maison + QStringLiteral("/Documents") : maison);
    }

    // A CSV that cannot be written is told, naming the file: a folder holds
    // its name, or a link another account planted there (never written
    // through); a file already there is replaced only when the teacher says
    // so.
    void exportRefusedOrAsked_data()
    {
        QTest::addColumn<QString>("forme");
        QTest::addColumn<int>("reponse");
        QTest::newRow("folder") << "folder" << int(QMessageBox::Ok);
        QTest::newRow("link") << "link" << int(QMessageBox::Ok);
        QTest::newRow("file kept") << "file" << int(QMessageBox::No);
        QTest::newRow("file replaced") << "file" << int(QMessageBox::Yes);
    }
    void exportRefusedOrAsked()
    {
        QFETCH(QString, forme);
        QFETCH(int, reponse);
        AppliTemporaire a;
        ecrire_classe_exemple(a.etat);
        resultats_classe w(a.etat);
        w.show();
        QTemporaryDir dossier;
        const QString csv = dossier.filePath(QStringLiteral("VELM_classe_00.csv"));
        const QString victime = dossier.filePath(QStringLiteral("notes.txt"));
        ecrire(victime, "notes\r\n");
        if (forme == "folder")
            QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("VELM_classe_00.csv")));
        else if (forme == "link")
            QVERIFY(QFile::link(victime, csv));
        else
            ecrire(csv, "old\r\n");
        QString texte;
        QList<std::function<void(QWidget *)>> reponses{[&](QWidget *d) {
                                                        auto *choix = static_cast<QFileDialog *>(d);
                                                        choix->setDirectory(dossier.path());
                                                        choix->selectFile(dossier.path());
                                                        static_cast<QDialog *>(choix)->accept();
                                                    },
                                                    bouton(QMessageBox::StandardButton(reponse), &texte)};
        if (reponse == QMessageBox::Yes)
            reponses << bouton(QMessageBox::Ok);
        enchainer(reponses);
        QTest::mouseClick(w.btn_exporter, Qt::LeftButton);
        QCOMPARE(lire(victime), QByteArray("notes\r\n"));
        if (forme == "folder") {
            QCOMPARE(texte, a.etat.libelle(986).arg(QDir::toNativeSeparators(csv)));
            QVERIFY(QFileInfo(csv).isDir());
        } else if (forme == "link") {
            QCOMPARE(texte, a.etat.libelle(985).arg(QDir::toNativeSeparators(csv)));
            QVERIFY(QFileInfo(csv).isSymLink());
        } else {
            QVERIFY(texte.startsWith(QDir::toNativeSeparators(csv) + u' ' + a.etat.libelle(342).left(10)));
            QCOMPARE(lire(csv), reponse == QMessageBox::Yes ? csv_classe(a.etat, w.vue(), ordre_eleves(w.vue(), kTriClasse, true))
                                                            : QByteArray("old\r\n"));
        }
    }

    // 44 pupils of 500 lines over 200 exercises: every pupil and column is
    // there, and the window shows at once.
    void largeGroup()
    {
        AppliTemporaire a;
        ecrire_grande_classe(a.etat, 44, 500, 200);
        a.etat.nom_groupe = u"Grande classe"_qs;
        resultats_classe w(a.etat);
        w.resize(1280, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.grille->model()->rowCount(), 45);
        QCOMPARE(w.grille->model()->columnCount(), 201);
        QCOMPARE(w.vue().illisibles, 0);
        int lignes = 0;
        for (const EleveClasse &e : w.vue().eleves)
            lignes += int(e.essais.size());
        QCOMPARE(lignes, 44 * 500);
        w.grab().save(QStringLiteral("resultats_classe-44x500.png"));
        // Printed seven exercises wide: 29 tables of a heading, 44 pupils
        // and the last row.
        const QByteArray rtf = rtf_classe(a.etat, w.vue(), ordre_eleves(w.vue(), kTriClasse, true));
        QCOMPARE(rtf.count("\\row"), 29 * 46);
        QCOMPARE(rtf.count("\\trhdr"), 29);
        ecrire(QStringLiteral("classe-44x500.rtf"), rtf);
    }
};

QTEST_MAIN(TestResultatsClasse)
#include "tst_resultats_classe.moc"

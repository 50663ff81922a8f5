// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/appli.h"
#include "commun/disposition.h"
#include "commun/modal.h"
#include "editor/editeur.h"
#include "editor/faire_trous.h"
#include "foundation/validateur.h"
#include "platform/palette.h"
#include "platform/spelling.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>

using namespace velm;

namespace {

// Puts the preview's caret inside the `n`th occurrence of `mot`.
void caret_sur(QPlainTextEdit *apercu, const QString &mot, int n = 1)
{
    qsizetype p = -1;
    for (int i = 0; i < n; ++i)
        p = apercu->toPlainText().indexOf(mot, p + 1);
    QVERIFY(p >= 0);
    QTextCursor c = apercu->textCursor();
    c.setPosition(int(p + 1));
    apercu->setTextCursor(c);
}

const char16_t kFable[] = u"Maître Corbeau, sur un arbre perché,\n"
                          u"Tenait en son bec un fromage.\n"
                          u"Maître Renard, par l'odeur alléché,\n"
                          u"Lui tint à peu près ce langage :\n"
                          u"« Hé ! bonjour, Monsieur du Corbeau.\n"
                          u"Que vous êtes joli ! que vous me semblez beau !\n"
                          u"Sans mentir, si votre ramage\n"
                          u"Se rapporte à votre plumage,\n"
                          u"Vous êtes le Phénix des hôtes de ces bois. »";

} // namespace

class TestFaireTrous : public QObject {
    Q_OBJECT
private slots:
    // The teacher's road with keys only: Ctrl+T, the class mode chosen with
    // Space, Return; then Ctrl+Z takes every gap back at once.
    void verbesAuClavier()
    {
        AppliTemporaire a;
        Editeur e(a.etat, ModeEditeur::Nouveau);
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        const QString texte = QStringLiteral("Le loup mangeait l'agneau.\r\nIl partira demain ; elle chante\u00a0! "
                                             "La porte est fermée.");
        e.Saisie_exo->montrer(texte);
        e.Saisie_exo->setFocus();
        QString mode, compte;
        bool actif = false;
        QList<QTextEdit::ExtraSelection> marques;
        quand_modal(
            [&](QWidget *w) {
                auto *d = qobject_cast<faire_trous *>(w);
                actif = QTest::qWaitForWindowActive(d);
                QTest::keyClick(d->mode_classes, Qt::Key_Space);
                for (QRadioButton *b : {d->mode_rythme, d->mode_liste, d->mode_classes})
                    if (b->isChecked())
                        mode = b->objectName();
                marques = d->apercu->extraSelections();
                compte = d->etiq_compte->text();
                QTest::keyClick(d->mode_classes, Qt::Key_Return);
            },
            QStringLiteral("faire_trous"));
        QTest::keyClick(e.Saisie_exo, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(actif);
        QCOMPARE(mode, QStringLiteral("mode_classes"));
        QCOMPARE(compte, QStringLiteral("4 trous, 2 mots ambigus"));
        QCOMPARE(e.Saisie_exo->texte(),
                 QStringLiteral("Le loup <mangeait> l'agneau.\r\nIl <partira> demain ; elle <chante>\u00a0! "
                                "La porte est <fermée>."));
        // Gaps and ambiguous words in two grounds, each text at 4.5:1 or more.
        QSet<QRgb> fonds;
        for (const QTextEdit::ExtraSelection &m : marques) {
            fonds.insert(m.format.background().color().rgb());
            QVERIFY(contrastRatio(m.format.foreground().color(), m.format.background().color()) >= 4.5);
        }
        QCOMPARE(marques.size(), 6);
        QCOMPARE(fonds.size(), 2);
        QTest::keyClick(e.Saisie_exo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.Saisie_exo->texte(), texte);
    }

    // Space and a click in the preview add or remove one gap, whatever the
    // mode chose; a text past 201 gaps is refused with the count and the
    // dialog stays.
    void basculerEtRefuser()
    {
        AppliTemporaire a;
        const QString texte = QStringLiteral("<a> ") + QStringLiteral("chat dort. ").repeated(100)
            + QStringLiteral("Le chat dort sur le tapis rouge.");
        faire_trous d(a.etat, texte, nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(d.mode_liste, Qt::Key_Space);
        QVERIFY(d.mode_liste->isChecked());
        QTest::keyClicks(d.saisie_liste, "chat, dort");
        QCOMPARE(d.etiq_compte->text(), QStringLiteral("203 trous, 0 mots ambigus"));

        caret_sur(d.apercu, QStringLiteral("tapis"));
        QTest::keyClick(d.apercu, Qt::Key_Space); // 204
        caret_sur(d.apercu, QStringLiteral("dort"), 101);
        QTest::keyClick(d.apercu, Qt::Key_Space); // 203
        QString dit;
        repondre_message(QMessageBox::Ok, &dit);
        QTest::keyClick(d.btn_ok, Qt::Key_Space);
        QCOMPARE(dit, QStringLiteral("203 trous : un exercice en contient 201 au plus"));
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));

        // Two removed with a click each, in the first sentence.
        for (int n : {1, 2}) {
            caret_sur(d.apercu, n == 1 ? QStringLiteral("chat") : QStringLiteral("dort"));
            const QRect r = d.apercu->cursorRect();
            QTest::mouseClick(d.apercu->viewport(), Qt::LeftButton, {}, r.center());
        }
        QCOMPARE(d.etiq_compte->text(), QStringLiteral("201 trous, 0 mots ambigus"));
        QTest::keyClick(d.btn_ok, Qt::Key_Space);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.resultat(), QStringLiteral("<a> chat dort. ") + QStringLiteral("<chat> <dort>. ").repeated(99)
                                   + QStringLiteral("Le <chat> dort sur le <tapis> rouge."));
    }

    // Without a dictionary the class mode cannot be chosen and says why;
    // every nth word still works.
    void sansDictionnaire()
    {
        AppliTemporaire a;
        const QString texte = QString::fromUtf16(kFable);
        faire_trous d(a.etat, texte, nullptr);
        d.show();
        QVERIFY(!d.mode_classes->isEnabled());
        QVERIFY(d.note_dictionnaire->isVisible());
        QTest::keyClick(d.saisie_n, Qt::Key_Up); // one word in 8, from the 7th
        d.accept();
        // Counted: sur arbre perché Tenait son bec fromage Maître par odeur
        // alléché Lui tint peu
        const QString debut = QStringLiteral("Maître Corbeau, sur un arbre perché,\nTenait en son <bec> un fromage.\n"
                                             "Maître Renard, par l'odeur alléché,\nLui tint à <peu> près");
        QCOMPARE(d.resultat().left(debut.size()), debut);
    }

    void captures_data()
    {
        QTest::addColumn<QSize>("ecran");
        QTest::newRow("1280x1024") << QSize(1280, 1024);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    // The dialog at the display scale of each screen, over a fable in the
    // class mode: it fits the screen and lays out whole.
    void captures()
    {
        QFETCH(QSize, ecran);
        AppliTemporaire a;
        const std::unique_ptr<Dictionary> fr = openDictionary(QStringLiteral("fr_FR"));
        QVERIFY(fr);
        setDisplayScale(chooseDisplayScale(ecran));
        {
            faire_trous d(a.etat, QString::fromUtf16(kFable), fr.get());
            d.mode_classes->setChecked(true);
            d.coche_classe[1]->setChecked(true);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            VERIFIER_DISPOSITION(&d);
            QVERIFY(d.frameGeometry().width() <= ecran.width() && d.frameGeometry().height() <= ecran.height());
            d.grab().save(QStringLiteral("faire_trous-%1x%2.png").arg(ecran.width()).arg(ecran.height()));
        }
        setDisplayScale(1);
    }
};

VELM_TEST_FENETRES(TestFaireTrous)
#include "tst_faire_trous.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's spelling check through its window, on a small dictionary of
// the test's own.
#include "commun/appli.h"
#include "commun/modal.h"
#include "editor/correcteur.h"
#include "editor/editeur.h"
#include "foundation/validateur.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace velm;

namespace {

class DictionnaireFaux final : public Dictionary {
public:
    QSet<QString> connus = {QStringLiteral("Le"), QStringLiteral("chat"), QStringLiteral("a"),
                            QStringLiteral("mangé"), QStringLiteral("du"), QStringLiteral("pain")};
    bool knows(const QString &word) override { return connus.contains(word); }
    QStringList suggestions(const QString &word, int most) override
    {
        return word == u"mangér" ? QStringList{QStringLiteral("mangé"), QStringLiteral("manger")}.mid(0, most)
                                 : QStringList{};
    }
    QStringList analyses(const QString &) override { return {}; }
    void accept(const QString &word) override { connus.insert(word); }
};

// The dictionaries the editor opens while it lives: the test's, or none.
struct Dictionnaires {
    QMutex garde;
    QStringList demandes; // the languages asked for, on the opening thread
    DictionaryOpener avant;
    explicit Dictionnaires(bool present = true)
    {
        avant = replaceDictionaryOpener([this, present](const QString &langue) -> std::unique_ptr<Dictionary> {
            const QMutexLocker l(&garde);
            demandes << langue;
            return present ? std::make_unique<DictionnaireFaux>() : nullptr;
        });
    }
    ~Dictionnaires() { replaceDictionaryOpener(avant); }
    QString derniere()
    {
        const QMutexLocker l(&garde);
        return demandes.value(demandes.size() - 1);
    }
};

// The character format Qt lays at that place of the box.
QTextCharFormat format_a(TexteCp1252 *boite, int position)
{
    const QTextBlock b = boite->document()->findBlock(position);
    if (!b.isValid())
        return {};
    const int p = position - b.position();
    for (const QTextLayout::FormatRange &r : b.layout()->formats())
        if (r.start <= p && p < r.start + r.length)
            return r.format;
    return {};
}

// Keys sent at once share one turn of the event loop, whose slice of time
// may leave blocks for the next turns.
bool souligne(TexteCp1252 *boite, int position)
{
    auto *correcteur = boite->window()->findChild<Correcteur *>(QStringLiteral("orthographe"));
    if (!QTest::qWaitFor([correcteur] { return correcteur->a_jour(); }, 20000))
        return false;
    return format_a(boite, position).underlineStyle() == QTextCharFormat::SpellCheckUnderline;
}

// A new exercise in a shown editor, its dictionary opened.
struct Fenetre {
    AppliTemporaire appli;
    Editeur e{appli.etat, ModeEditeur::Nouveau};
    QSignalSpy choisi{e.orthographe, &Correcteur::dictionnaire_choisi};
    Fenetre()
    {
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QVERIFY(!choisi.isEmpty() || choisi.wait(10000));
        e.Saisie_exo->setFocus();
    }
};

// Opens the spelling menu with Shift+F10 at the caret, gives it `touches`,
// and returns the texts of its entries as they were shown.
QStringList menu_clavier(QWidget *boite, const QList<int> &touches, QPixmap *vue = nullptr)
{
    QStringList textes;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        for (QAction *a : menu->actions())
            textes << (a->isSeparator() ? QStringLiteral("--") : a->text());
        if (vue) {
            QPainter p(vue);
            p.drawPixmap(boite->window()->mapFromGlobal(menu->pos()), menu->grab());
        }
        for (int t : touches)
            QTest::keyClick(menu, Qt::Key(t));
        if (menu->isVisible())
            menu->close();
    });
    QTest::keyClick(boite, Qt::Key_F10, Qt::ShiftModifier);
    return textes;
}

} // namespace

class TestCorrecteur : public QObject {
    Q_OBJECT
    QTemporaryDir config_;
private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path())); // never the user's own list
    }
    void init() { QFile::remove(fichier_mots_perso()); }

    void souligner_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("mot");
        QTest::addColumn<bool>("inconnu");
        QTest::addColumn<bool>("reponse");
        QTest::newRow("known") << "Le chat a mangé du pain" << "chat" << false << false;
        QTest::newRow("misspelt") << "Le chat a mangér du pain" << "mangér" << true << false;
        QTest::newRow("known answer") << "Le chat a <mangé> du pain" << "mangé" << false << false;
        QTest::newRow("misspelt answer") << "Le chat a <mangér> du pain" << "mangér" << true << true;
        QTest::newRow("elision") << "Le chat l'a mangé" << "l'a" << false << false;
    }
    void souligner()
    {
        QFETCH(QString, texte);
        QFETCH(QString, mot);
        QFETCH(bool, inconnu);
        QFETCH(bool, reponse);
        Dictionnaires d;
        Fenetre f;
        taper(f.e.Saisie_exo, texte);
        const int p = int(texte.indexOf(mot)) + 1;
        QCOMPARE(souligne(f.e.Saisie_exo, p), inconnu);
        QCOMPARE(format_a(f.e.Saisie_exo, p).hasProperty(QTextFormat::BackgroundBrush), reponse);
        QVERIFY(!souligne(f.e.Saisie_exo, 1)); // "Le"
        QCOMPARE(f.e.Saisie_exo->texte(), texte); // the text itself unchanged
    }

    // The help box is checked the same way.
    void aide()
    {
        Dictionnaires d;
        Fenetre f;
        f.e.coche_aide->setChecked(true);
        f.e.saisie_aide->setFocus();
        taper(f.e.saisie_aide, QStringLiteral("Le chatt"));
        QVERIFY(souligne(f.e.saisie_aide, 5));
        QVERIFY(!souligne(f.e.saisie_aide, 1));
    }

    // Shift+F10 on the word offers its suggestions; one replaces it, and one
    // Ctrl+Z takes it back.
    void suggestions()
    {
        Dictionnaires d;
        Fenetre f;
        taper(f.e.Saisie_exo, QStringLiteral("Le chat a mangér"));
        const QStringList textes = menu_clavier(f.e.Saisie_exo, {Qt::Key_Down, Qt::Key_Return});
        QCOMPARE(textes.mid(0, 6), (QStringList{"mangé", "manger", "--", f.appli.etat.libelle(600),
                                                f.appli.etat.libelle(601), "--"}));
        QVERIFY(textes.size() > 6); // the box's own entries follow
        QCOMPARE(f.e.Saisie_exo->texte(), QStringLiteral("Le chat a mangé"));
        QVERIFY(!souligne(f.e.Saisie_exo, 12));
        QTest::keyClick(f.e.Saisie_exo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.e.Saisie_exo->texte(), QStringLiteral("Le chat a mangér"));
        QVERIFY(souligne(f.e.Saisie_exo, 12));
    }

    // Ignore is for this window; Add to dictionary writes the teacher's list,
    // which the next window reads.
    void ignorerAjouter_data()
    {
        QTest::addColumn<int>("bas");
        QTest::addColumn<QByteArray>("liste");
        // The first entry, "no suggestions", cannot be chosen.
        QTest::newRow("ignore") << 1 << QByteArray("(missing)");
        QTest::newRow("add") << 2 << QByteArray("Ésope\n");
    }
    void ignorerAjouter()
    {
        QFETCH(int, bas);
        QFETCH(QByteArray, liste);
        Dictionnaires d;
        {
            Fenetre f;
            taper(f.e.Saisie_exo, QStringLiteral("Ésope"));
            QTest::keyClick(f.e.Saisie_exo, Qt::Key_Return);
            taper(f.e.Saisie_exo, QStringLiteral("Le chat d'Ésope"));
            QTest::keyClick(f.e.Saisie_exo, Qt::Key_Home, Qt::ControlModifier);
            QVERIFY(souligne(f.e.Saisie_exo, 1));
            QList<int> touches(bas, Qt::Key_Down);
            touches << Qt::Key_Return;
            menu_clavier(f.e.Saisie_exo, touches);
            QVERIFY(!souligne(f.e.Saisie_exo, 1));
            QVERIFY(!souligne(f.e.Saisie_exo, 16)); // after the elision, the next line too
        }
        QFile fichier(fichier_mots_perso());
        QCOMPARE(fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("(missing)"), liste);
        Fenetre f;
        taper(f.e.Saisie_exo, QStringLiteral("Ésope"));
        QCOMPARE(souligne(f.e.Saisie_exo, 1), liste == "(missing)");
    }

    // The title box shows a mark with the unknown words, for the eye and for
    // a screen reader.
    void titre()
    {
        Dictionnaires d;
        Fenetre f;
        auto *marque = f.e.Saisie_titre->findChild<QAction *>(QStringLiteral("marque_titre"));
        QVERIFY(marque);
        QVERIFY(!marque->isVisible());
        f.e.Saisie_titre->setFocus();
        taper(f.e.Saisie_titre, QStringLiteral("Le chatt a mangér"));
        QVERIFY(marque->isVisible());
        const QString attendu = f.appli.etat.libelle(603).arg(QStringLiteral("chatt, mangér"));
        QCOMPARE(marque->toolTip(), attendu);
        QCOMPARE(f.e.Saisie_titre->accessibleDescription(), attendu);
        // Its menu at the caret replaces the word in the title.
        menu_clavier(f.e.Saisie_titre, {Qt::Key_Down, Qt::Key_Return});
        QCOMPARE(f.e.Saisie_titre->text(), QStringLiteral("Le chatt a mangé"));
        f.e.Saisie_titre->setText(QStringLiteral("Le chat"));
        QVERIFY(!marque->isVisible());
        QCOMPARE(f.e.Saisie_titre->accessibleDescription(), QString());
    }

    // The Format menu's language marks choose the dictionary.
    void langues_data()
    {
        QTest::addColumn<QString>("marque");
        QTest::addColumn<QString>("langue");
        QTest::newRow("german") << "btn_allemand" << "de_DE";
        QTest::newRow("spanish") << "btn_espagnol" << "es_ES";
        QTest::newRow("french") << "btn_français" << "fr_FR";
    }
    void langues()
    {
        QFETCH(QString, marque);
        QFETCH(QString, langue);
        Dictionnaires d;
        Fenetre f;
        QCOMPARE(d.derniere(), QStringLiteral("fr_FR"));
        QSignalSpy choisi(f.e.orthographe, &Correcteur::dictionnaire_choisi);
        f.e.findChild<QAction *>(marque)->trigger();
        if (langue != u"fr_FR")
            QVERIFY(choisi.wait(10000));
        QCOMPARE(d.derniere(), langue);
    }

    // No dictionary: a note in the menu bar, no underline, the menu as the
    // box has it, and typing as ever.
    void sansDictionnaire()
    {
        Dictionnaires d(false);
        Fenetre f;
        auto *note = f.e.barre_menus->findChild<QLabel *>(QStringLiteral("Etiqu_orthographe"));
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), f.appli.etat.libelle(604).arg(QStringLiteral("fr_FR")));
        taper(f.e.Saisie_exo, QStringLiteral("Le chat a mangér"));
        QCOMPARE(f.e.Saisie_exo->texte(), QStringLiteral("Le chat a mangér"));
        QVERIFY(!souligne(f.e.Saisie_exo, 12));
        const QStringList textes = menu_clavier(f.e.Saisie_exo, {});
        QVERIFY(!textes.isEmpty());
        QVERIFY(!textes.contains(f.appli.etat.libelle(600)));
    }

    // A long text is checked after the window shows, to its last line.
    void texteLong()
    {
        Dictionnaires d;
        Fenetre f;
        QString texte;
        for (int i = 0; i < 20'000; ++i)
            texte += QStringLiteral("Le chat a mangé du pain\r\n");
        texte += QStringLiteral("Le chat a mangér");
        f.e.Saisie_exo->montrer(texte);
        const int fin = int(f.e.Saisie_exo->document()->characterCount()) - 3;
        QVERIFY(souligne(f.e.Saisie_exo, fin));
    }

    // Keys typed in a long line, at its end and at its start: the marks
    // follow the words they were on, and a new unknown word is marked.
    void ligneLongue()
    {
        Dictionnaires d;
        Fenetre f;
        const QString ligne = QStringLiteral("Le chat a mangé du pain. ").repeated(40) + QStringLiteral("Il a mangér");
        f.e.Saisie_exo->montrer(ligne);
        QTRY_VERIFY(f.e.orthographe->a_jour());
        QTextCursor c(f.e.Saisie_exo->document());
        c.movePosition(QTextCursor::End);
        f.e.Saisie_exo->setTextCursor(c);
        taper(f.e.Saisie_exo, QStringLiteral(" du painn"));
        const int fautif = int(ligne.size()) - 4, nouveau = int(ligne.size()) + 6;
        QVERIFY(souligne(f.e.Saisie_exo, fautif));
        QVERIFY(souligne(f.e.Saisie_exo, nouveau));
        c.movePosition(QTextCursor::Start);
        f.e.Saisie_exo->setTextCursor(c);
        taper(f.e.Saisie_exo, QStringLiteral("Chatt "));
        QVERIFY(souligne(f.e.Saisie_exo, 2));
        QVERIFY(!souligne(f.e.Saisie_exo, 7)); // "Le", moved
        QVERIFY(souligne(f.e.Saisie_exo, fautif + 6));
        QVERIFY(souligne(f.e.Saisie_exo, nouveau + 6));
        QVERIFY(!souligne(f.e.Saisie_exo, fautif + 2)); // "a", moved
    }

    // Pictures of the editor with underlines and its menu open, on two
    // screens, for the eye: VELM_CAPTURES names their folder.
    void captures_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("orthographe") << true;
        QTest::newRow("sans-dictionnaire") << false;
    }
    void captures()
    {
        QFETCH(bool, present);
        const QString dossier = qEnvironmentVariable("VELM_CAPTURES");
        if (dossier.isEmpty())
            QSKIP("VELM_CAPTURES not set");
        Dictionnaires d(present);
        Fenetre f;
        f.e.Saisie_titre->setText(QStringLiteral("Le chatt"));
        f.e.Saisie_exo->setFocus();
        taper(f.e.Saisie_exo, QStringLiteral("Le chat a <mangér> du pian."));
        QTest::keyClick(f.e.Saisie_exo, Qt::Key_Return);
        taper(f.e.Saisie_exo, QStringLiteral("Le chat a <mangé> du pain."));
        QTextCursor c = f.e.Saisie_exo->textCursor();
        c.setPosition(15);
        f.e.Saisie_exo->setTextCursor(c);
        QTRY_VERIFY(f.e.orthographe->a_jour());
        QPixmap vue = f.e.grab();
        menu_clavier(f.e.Saisie_exo, {}, &vue);
        const QSize ecran = f.e.screen()->size();
        QVERIFY(vue.save(dossier + u'/' + QString::fromLatin1(QTest::currentDataTag())
                         + QStringLiteral("-%1x%2.png").arg(ecran.width()).arg(ecran.height())));
    }
};

QTEST_MAIN(TestCorrecteur)
#include "tst_correcteur.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise window with a pupil's reading profile, the window of a pupil
// without one, and the profiles window of the group settings.
#include "commun/appli.h"
#include "commun/exercice_long.h"
#include "commun/fichiers.h"
#include "commun/modal.h"
#include "exercise/exercice.h"
#include "exercise/texte_profil.h"
#include "exercise/trous.h"
#include "foundation/formes.h"
#include "foundation/label_bouton.h"
#include "groups/groupes.h"
#include "groups/liste_eleves.h"
#include "exercise/profils.h"
#include "groups/profils_ui.h"
#include "platform/speech.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QApplication>
#include <QPainter>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace velm;

Q_DECLARE_METATYPE(velm::ProfilLecture)

namespace {

// Elisions, œ, € and ÿ, a no-break space before "!", three gaps.
const QByteArray kExemple = "\xc0 l'\xe9""cole\r\n"
                            "Le matin, les enfants vont \xe0 l'<\xe9""cole> et chantent\xa0! Ils ont bon c\x9Cur "
                            "et mangent une <pomme> \xe0 2\xa0\x80. L'Ha\xff""e est loin, le chemin <monte>.\r\n"
                            "Ils arrivent avant la cloche et rangent leurs cahiers dans le casier.\r\n";

ProfilLecture le_plus_lourd()
{
    ProfilLecture p;
    p.taille = 24;
    p.lettres = 35;
    p.interligne = 200;
    p.couleurs = CouleursProfil::Syllabes;
    return p;
}

// The gap's place seen through the scrolled area, whole.
bool en_vue(const QScrollArea *defilement, const QLineEdit *t)
{
    const QRect r(t->mapTo(defilement->viewport(), QPoint(0, 0)), t->size());
    return defilement->viewport()->rect().contains(r);
}

// The window's picture with its clock blanked: a loaded machine may let a
// second pass between two pictures.
QImage sans_horloge(trous *t)
{
    QImage image = t->grab().toImage();
    QPainter p(&image);
    const QLabel *temps = t->Etiqu_bil[7];
    p.fillRect(QRect(temps->mapTo(t, QPoint(0, 0)), temps->size()), Qt::magenta);
    return image;
}

} // namespace

class TestProfilTrous : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setDisplayScale(chooseDisplayScale(QGuiApplication::primaryScreen()->geometry().size()));
        // A blinking caret would make two pictures of one window differ.
        QApplication::setCursorFlashTime(0);
    }
    void cleanupTestCase() { setDisplayScale(1); }

    // A pupil without a profile sees the window of old, pixel for pixel,
    // opened as a sign-in opens it, whatever the group's file holds.
    void sans_profil_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::newRow("no file") << QByteArray("<none>");
        QTest::newRow("another pupil's profile") << QByteArray("04 taille=24 couleurs=syllabes\r\n");
        QTest::newRow("a line equal to no profile") << QByteArray("03 taille=exercice lettres=0\r\n");
        QTest::newRow("a damaged line") << QByteArray("03 taille=24 police=inconnue\r\n");
    }
    void sans_profil()
    {
        QFETCH(QByteArray, fichier);
        AppliTemporaire a;
        const QString chemin = a.etat.chemin_appli + QStringLiteral("essai.tro");
        ecrire(chemin, kExemple);
        if (fichier != "<none>")
            ecrire(fichier_profils(a.etat, a.etat.num_groupe), fichier);
        a.etat.num_eleve = 3;
        QImage attendue;
        {
            trous t(a.etat, *lire_exercice(chemin, a.etat.libelles));
            t.setWindowState(Qt::WindowMaximized);
            t.show();
            QVERIFY(QTest::qWaitForWindowExposed(&t));
            // The voice says from its thread whether it can speak, which
            // greys the read-aloud button: both pictures after it has.
            QTRY_VERIFY(speaker().status() != Speaker::Status::Starting);
            QCoreApplication::processEvents();
            attendue = sans_horloge(&t);
            QVERIFY(!t.findChild<QScrollArea *>());
        }
        QImage vue;
        quand_modal([&vue](QWidget *w) {
            vue = sans_horloge(static_cast<trous *>(w));
            static_cast<QDialog *>(w)->reject();
        }, QStringLiteral("trous"));
        trous::executer(a.etat, chemin);
        QVERIFY(!vue.isNull());
        QCOMPARE(vue.size(), attendue.size());
        QVERIFY(vue == attendue);
    }

    // Read-aloud as the group's file allows it, opened as a sign-in opens it.
    void lectureSelonProfils_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<bool>("bouton");
        QTest::newRow("no file") << QByteArray("<none>") << true;
        QTest::newRow("off for the group") << QByteArray("groupe voix=non\r\n") << false;
        QTest::newRow("off for the pupil") << QByteArray("03 voix=non\r\n") << false;
        QTest::newRow("off for another pupil") << QByteArray("04 voix=non\r\n") << true;
        QTest::newRow("slower for the pupil") << QByteArray("03 debit=lent\r\n") << true;
    }
    void lectureSelonProfils()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(bool, bouton);
        AppliTemporaire a;
        const QString chemin = a.etat.chemin_appli + QStringLiteral("essai.tro");
        ecrire(chemin, kExemple);
        if (fichier != "<none>")
            ecrire(fichier_profils(a.etat, a.etat.num_groupe), fichier);
        a.etat.num_eleve = 3;
        std::optional<bool> vu;
        quand_modal([&vu](QWidget *w) {
            if (auto *b = w->findChild<QWidget *>(QStringLiteral("btn_écouter")))
                vu = b->isVisibleTo(w);
            static_cast<QDialog *>(w)->reject();
        }, QStringLiteral("trous"));
        trous::executer(a.etat, chemin);
        QCOMPARE(vu, std::optional(bouton));
    }

    // The same text, gaps and answers, in the profile's font; the bar and
    // the buttons where they always are.
    void meme_exercice()
    {
        AppliTemporaire a;
        const Exercice e = lire_exercice_depuis(kExemple, a.etat.libelles);
        trous sans(a.etat, e);
        trous avec(a.etat, e, nullptr, le_plus_lourd());
        avec.show();
        QVERIFY(QTest::qWaitForWindowExposed(&avec));
        QCOMPARE(avec.trou.size(), 3);
        QVERIFY(avec.texte.isEmpty()); // drawn by the layer, not by labels
        for (QWidget *w : {static_cast<QWidget *>(avec.Image2), static_cast<QWidget *>(avec.btn_verifier),
                           static_cast<QWidget *>(avec.support_exo)})
            QCOMPARE(w->geometry(), sans.findChild<QWidget *>(w->objectName())->geometry());
        const QFont f = avec.trou[0]->font();
        QCOMPARE(f.pointSizeF(), 24 * displayScale());
        QVERIFY(f.letterSpacing() > 0);
        QVERIFY(avec.trou[0]->height() > sans.trou[0]->height());
        QVERIFY(avec.trou[0]->width() > sans.trou[0]->width());
        avec.trou[0]->insert(QStringLiteral("école")); // QTest types ASCII only
        QTest::keyClicks(avec.trou[1], QStringLiteral("pomme"));
        QTest::keyClicks(avec.trou[2], QStringLiteral("monte"));
        avec.btn_verifier->click();
        QVERIFY(avec.btn_quitter->isVisible());
    }

    // Tab and Return through every gap of the 20 KB sample at 24 points with
    // the widest spacing: each one takes the focus and comes into view.
    void chaque_trou_en_vue()
    {
        AppliTemporaire a;
        ProfilLecture p = le_plus_lourd();
        p.fond = FondProfil::Creme;
        trous t(a.etat, lire_exercice_depuis(exercice_long(), a.etat.libelles), nullptr, p);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        auto *defilement = t.findChild<QScrollArea *>(QStringLiteral("défilement"));
        QVERIFY(defilement);
        QCOMPARE(t.trou.size(), 201);
        const QRect barre = t.Image2->geometry(), bouton = t.btn_verifier->geometry();
        for (int j = 0; j < t.trou.size(); ++j) {
            QTRY_COMPARE(QApplication::focusWidget(), t.trou[j]);
            QVERIFY2(t.trou[j]->isVisible() && en_vue(defilement, t.trou[j]), qPrintable(QString::number(j)));
            QTest::keyClick(QApplication::focusWidget(), j % 2 ? Qt::Key_Tab : Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), t.btn_aide); // the sample has help
        QVERIFY(defilement->verticalScrollBar()->value() > 0);
        QCOMPARE(t.Image2->geometry(), barre);
        QCOMPARE(t.btn_verifier->geometry(), bouton);
        // Back to the first gap by a click on it once scrolled into view.
        defilement->verticalScrollBar()->setValue(0);
        QTest::mouseClick(t.trou[0], Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), t.trou[0]);
    }

    void contrastes()
    {
        for (FondProfil fond : {FondProfil::Gris, FondProfil::Creme}) {
            for (CouleursProfil c : {CouleursProfil::Aucune, CouleursProfil::Lignes, CouleursProfil::Syllabes}) {
                for (quint32 texte : couleurs_texte(c))
                    QVERIFY(contrastRatio(QColor::fromRgb(QRgb(texte)), QColor::fromRgb(QRgb(couleur_fond(fond))))
                            >= 4.5);
            }
        }
    }

    void polices_data()
    {
        QTest::addColumn<int>("police");
        QTest::addColumn<QString>("famille");
        QTest::newRow("exercise's own") << int(PoliceProfil::Exercice) << "Times New Roman";
        QTest::newRow("Arial") << int(PoliceProfil::Arial) << "Arial";
        QTest::newRow("Andika") << int(PoliceProfil::Andika) << "Andika";
        QTest::newRow("OpenDyslexic") << int(PoliceProfil::OpenDyslexic) << "OpenDyslexic";
        QTest::newRow("Écolier") << int(PoliceProfil::Ecolier) << "Ecolier_court";
    }
    // The chosen family, then Arial for the characters it lacks; the size
    // and the spacing of the profile.
    void polices()
    {
        QFETCH(int, police);
        QFETCH(QString, famille);
        ProfilLecture p;
        p.police = PoliceProfil(police);
        p.taille = 20;
        p.lettres = 35;
        const QFont f = police_profil(p, windowsFont(QStringLiteral("Times New Roman"), 10, true));
        QCOMPARE(f.families(), QStringList({famille, QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}));
        QVERIFY(f.bold());
        QCOMPARE(f.pointSizeF(), 20 * displayScale());
        QCOMPARE(f.letterSpacingType(), QFont::AbsoluteSpacing);
        QCOMPARE(f.letterSpacing(), QFontInfo(f).pixelSize() * 0.35);
        QCOMPARE(f.wordSpacing(), f.letterSpacing());
    }

    // Larger print makes the palette's keys larger, side by side, clear of
    // the text, of each other and of the Listen button.
    void paletteGrandit()
    {
        AppliTemporaire a;
        const Exercice x = lire_exercice_depuis("Espa\xf1ol\r\nEl <ni\xf1o> come.\r\n@LE\r\n", a.etat.libelles);
        const auto cadres = [](const trous &t) {
            QList<QRect> r;
            for (int i = 0; i < 8; ++i)
                if (t.btn_car[i]->isVisibleTo(&t))
                    r << t.cadre_car[i]->geometry();
            return r;
        };
        int hauteur = 0;
        qreal points = 0;
        for (int taille : {0, 16, 24}) {
            ProfilLecture p;
            p.taille = taille;
            trous t(a.etat, x, nullptr, taille ? std::optional(p) : std::nullopt);
            const QList<QRect> r = cadres(t);
            QCOMPARE(r.size(), 5);
            QVERIFY2(r[0].height() > hauteur, qPrintable(QString::number(taille)));
            QVERIFY(t.btn_car[1]->font().pointSizeF() > points);
            hauteur = r[0].height();
            points = t.btn_car[1]->font().pointSizeF();
            const QWidget *ecouter = t.findChild<QWidget *>(QStringLiteral("btn_écouter"));
            const QScrollArea *defilement = t.findChild<QScrollArea *>(QStringLiteral("défilement"));
            for (qsizetype i = 0; i < r.size(); ++i) {
                QVERIFY(t.support_exo->rect().contains(r[i]));
                QVERIFY(!r[i].intersects(ecouter->geometry()));
                QVERIFY(!defilement || !r[i].intersects(defilement->geometry()));
                QVERIFY(i == 0 || r[i - 1].right() < r[i].left());
                QVERIFY(r[i].contains(t.btn_car[i + 1]->geometry()));
            }
        }
    }

    // Each option on the sample, as the pupil sees it: pictures to look at,
    // with every gap laid out in the scrolled text.
    void captures_data()
    {
        QTest::addColumn<ProfilLecture>("profil");
        const auto avec = [](auto changer) {
            ProfilLecture p;
            changer(p);
            return p;
        };
        QTest::newRow("arial") << avec([](ProfilLecture &p) { p.police = PoliceProfil::Arial; });
        QTest::newRow("andika") << avec([](ProfilLecture &p) { p.police = PoliceProfil::Andika; });
        QTest::newRow("opendyslexic") << avec([](ProfilLecture &p) { p.police = PoliceProfil::OpenDyslexic; });
        QTest::newRow("ecolier") << avec([](ProfilLecture &p) { p.police = PoliceProfil::Ecolier; });
        for (int taille : {14, 16, 20, 24})
            QTest::addRow("taille%d", taille) << avec([taille](ProfilLecture &p) { p.taille = taille; });
        QTest::newRow("lettres12") << avec([](ProfilLecture &p) { p.lettres = 12; });
        QTest::newRow("lettres35") << avec([](ProfilLecture &p) { p.lettres = 35; });
        QTest::newRow("interligne150") << avec([](ProfilLecture &p) { p.interligne = 150; });
        QTest::newRow("interligne200") << avec([](ProfilLecture &p) { p.interligne = 200; });
        QTest::newRow("lignes") << avec([](ProfilLecture &p) { p.couleurs = CouleursProfil::Lignes; });
        QTest::newRow("syllabes") << avec([](ProfilLecture &p) { p.couleurs = CouleursProfil::Syllabes; });
        QTest::newRow("creme") << avec([](ProfilLecture &p) { p.fond = FondProfil::Creme; });
        QTest::newRow("le-plus-lourd") << le_plus_lourd();
    }
    void captures()
    {
        QFETCH(ProfilLecture, profil);
        AppliTemporaire a;
        trous t(a.etat, lire_exercice_depuis(kExemple, a.etat.libelles), nullptr, profil);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        auto *defilement = t.findChild<QScrollArea *>(QStringLiteral("défilement"));
        QVERIFY(defilement);
        QVERIFY(en_vue(defilement, t.trou[0]));
        QCOMPARE(defilement->viewport()->palette().color(QPalette::Window).rgb() & 0xFFFFFF,
                 couleur_fond(profil.fond));
        const QSize ecran = QGuiApplication::primaryScreen()->geometry().size();
        t.grab().save(QStringLiteral("profil-%1-%2x%3.png")
                          .arg(QString::fromLatin1(QTest::currentDataTag()))
                          .arg(ecran.width())
                          .arg(ecran.height()));
    }

    // The teacher gives pupil 2 a profile and turns reading aloud off for
    // the group: the file holds exactly that; the other pupils keep none.
    void fenetre_profils()
    {
        AppliTemporaire a;
        a.etat.num_groupe = 0;
        const QString roster = fichier_liste_eleves(a.etat, 0);
        QVERIFY(creer_liste_eleves(roster));
        QVERIFY(ecrire_fiche(roster, 0, u"Léa", u""));
        QVERIFY(ecrire_fiche(roster, 2, u"Hugo", u""));
        profils_lecture f(a.etat);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.Liste_eleves->count(), 2);
        // Every control has a name a screen reader reads, and takes the keyboard.
        for (QWidget *w : std::initializer_list<QWidget *>{f.Liste_eleves, f.Choix_police, f.Choix_taille,
                                                          f.Choix_lettres, f.Choix_interligne, f.Choix_couleurs,
                                                          f.Choix_fond, f.Choix_debit, f.Coche_voix,
                                                          f.Coche_voix_groupe}) {
            QVERIFY(!w->objectName().isEmpty());
            QVERIFY(!w->accessibleName().isEmpty() || !w->property("text").toString().isEmpty());
            QVERIFY(w->focusPolicy() & Qt::TabFocus);
        }
        f.Liste_eleves->setCurrentRow(1);
        f.Choix_taille->setCurrentIndex(4);
        f.Choix_lettres->setCurrentIndex(2);
        f.Choix_couleurs->setCurrentIndex(2);
        f.Choix_fond->setCurrentIndex(1);
        f.Choix_debit->setCurrentIndex(1);
        f.Coche_voix_groupe->setChecked(true);
        const QImage apercu = f.Apercu->widget()->grab().toImage();
        f.grab().save(QStringLiteral("profils-fenetre.png"));
        // Léa's controls show no profile; Hugo's come back.
        f.Liste_eleves->setCurrentRow(0);
        QCOMPARE(f.Choix_taille->currentIndex(), 0);
        QCOMPARE(f.Apercu->widget()->font().letterSpacing(), 0.0);
        f.Liste_eleves->setCurrentRow(1);
        QCOMPARE(f.Choix_taille->currentIndex(), 4);
        QVERIFY(f.Apercu->widget()->grab().toImage() == apercu);
        QVERIFY(f.enregistrer());
        QCOMPARE(lire(fichier_profils(a.etat, 0)),
                 QByteArray("groupe voix=non\r\n02 police=exercice taille=24 lettres=35 interligne=100 "
                            "couleurs=syllabes fond=creme voix=oui debit=lent\r\n"));
    }
};

QTEST_MAIN(TestProfilTrous)
#include "tst_profil_trous.moc"

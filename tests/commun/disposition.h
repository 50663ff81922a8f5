// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout checker: what a table of places cannot see. Every visible
// control of one of our windows lies inside its parent, shows its caption
// whole, and covers no sibling. Decorations (frames, lines, the title's
// shadow: all transparent to the mouse) may lie over anything, and a window
// may name the controls that the layout stacks on purpose.
//
// VELM_TEST_FENETRES replaces QTEST_MAIN in the window suites: it checks
// every one of our windows as it is shown, and fails the running test on a
// fault.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusFrame>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace disposition {

inline QString nom(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

inline bool decoration(const QWidget *w)
{
    return w->testAttribute(Qt::WA_TransparentForMouseEvents);
}

inline QString texte_rect(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// How the control's caption is cut, or nothing when it is drawn whole inside
// it: the ink of a label's text, a button's text, a round button or check
// box with its mark.
inline QString coupe(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText || !l->pixmap().isNull())
            return {};
        if (l->wordWrap())
            return l->heightForWidth(l->width()) <= l->height() ? QString() : QStringLiteral("wrapped text too tall");
        const int m = l->margin();
        const QRect cadre = l->contentsRect().adjusted(m, m, -m, -m);
        const QFontMetrics fm(l->font());
        const QRect bloc = fm.boundingRect(cadre, int(l->alignment()), l->text());
        const QRect encre = l->text().contains(u'\n')
                                ? bloc
                                : fm.tightBoundingRect(l->text()).translated(bloc.left(), bloc.top() + fm.ascent());
        // Ink boxes are rounded outwards to whole pixels: one more is no cut.
        // A text whose lines do not fit the contents is clipped to them, so
        // its ink must lie inside them too (a palette key's large glyph).
        const auto dedans = [&encre](const QRect &r) { return r.adjusted(-1, -1, 1, 1).contains(encre); };
        if (encre.isEmpty() || (dedans(l->rect()) && (cadre.contains(bloc) || dedans(cadre))))
            return {};
        return QStringLiteral("\"%1\" inks %2 in %3").arg(l->text().left(20), texte_rect(encre), texte_rect(l->rect()));
    }
    if (qobject_cast<const QRadioButton *>(w) || qobject_cast<const QCheckBox *>(w)) {
        const int marque = w->style()->pixelMetric(qobject_cast<const QRadioButton *>(w)
                                                       ? QStyle::PM_ExclusiveIndicatorHeight
                                                       : QStyle::PM_IndicatorHeight,
                                                   nullptr, w);
        // A box without a caption of its own needs room for its mark alone.
        const bool seule = static_cast<const QAbstractButton *>(w)->text().isEmpty();
        const QSize besoin = seule ? QSize(marque, marque)
                                   : QSize(w->sizeHint().width(), qMax(marque, w->fontMetrics().height()));
        if (besoin.width() <= w->width() && besoin.height() <= w->height())
            return {};
        return QStringLiteral("needs %1x%2, has %3x%4").arg(besoin.width()).arg(besoin.height()).arg(w->width()).arg(w->height());
    }
    if (const auto *b = qobject_cast<const QPushButton *>(w)) {
        QString texte = b->text();
        texte.remove(u'&');
        const QFontMetrics fm(b->font());
        if (fm.horizontalAdvance(texte) + 4 <= b->width() && fm.height() + 2 <= b->height())
            return {};
        return QStringLiteral("\"%1\" does not fit %2x%3").arg(texte).arg(b->width()).arg(b->height());
    }
    return {};
}

// Every fault of the window's visible controls, one line each.
inline QStringList defauts(const QWidget *fenetre, const QList<const QWidget *> &empiles = {},
                           const QList<const QWidget *> &debordent = {})
{
    QStringList liste;
    QList<const QWidget *> parents{fenetre};
    for (qsizetype p = 0; p < parents.size(); ++p) {
        const QWidget *parent = parents[p];
        QList<const QWidget *> solides; // what may cover no sibling
        for (const QObject *o : parent->children()) {
            const auto *w = qobject_cast<const QWidget *>(o);
            // The focus ring frames its control from outside, on purpose.
            if (!w || w->isWindow() || !w->isVisibleTo(fenetre) || qobject_cast<const QFocusFrame *>(w))
                continue;
            parents << w;
            if (!debordent.contains(parent) && !parent->rect().contains(w->geometry()))
                liste << QStringLiteral("%1 lies outside %2").arg(nom(w), nom(parent));
            if (const QString c = coupe(w); !c.isEmpty())
                liste << QStringLiteral("%1 clips its caption: %2").arg(nom(w), c);
            if (!decoration(w) && !empiles.contains(w))
                solides << w;
        }
        // Sweep from left to right: a word grid holds thousands of controls.
        std::sort(solides.begin(), solides.end(), [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
        for (qsizetype i = 0; i < solides.size(); ++i)
            for (qsizetype j = i + 1; j < solides.size() && solides[j]->x() <= solides[i]->geometry().right(); ++j)
                if (solides[i]->geometry().intersects(solides[j]->geometry()))
                    liste << QStringLiteral("%1 overlaps %2").arg(nom(solides[i]), nom(solides[j]));
    }
    return liste;
}

inline QList<const QWidget *> trouver(const QWidget *fenetre, const QStringList &noms)
{
    QList<const QWidget *> liste;
    for (const QString &n : noms)
        if (const auto *w = fenetre->findChild<const QWidget *>(n))
            liste << w;
    return liste;
}

// The controls each window places over others on purpose.
inline QList<const QWidget *> empiles(const QWidget *fenetre)
{
    static const QHash<QString, QStringList> noms = {
        // The sort arrows reach down over the headings, which touch the list.
        {QStringLiteral("bilan"),
         {"btn_trier(0)", "btn_trier(1)", "btn_trier(2)", "btn_trier(3)", "btn_trier(4)", "btn_trier(5)",
          "btn_trier(6)", "Etiqu_libellé"}},
        // The help box's label waits behind the text box until it shrinks.
        {QStringLiteral("Editeur"), {"Etiqu_aide"}},
        // The words and boxes lie on one layer over the whole panel.
        {QStringLiteral("trous"), {"zone_texte"}},
    };
    return trouver(fenetre, noms.value(fenetre->objectName()));
}

// The panels whose content may run past their edges: a long exercise's text
// goes on below the panel, out of sight.
inline QList<const QWidget *> debordent(const QWidget *fenetre)
{
    static const QHash<QString, QStringList> noms = {{QStringLiteral("trous"), {"zone_texte"}}};
    return trouver(fenetre, noms.value(fenetre->objectName()));
}

// Off while a test feeds a window content that cannot fit (a binary file, a
// line longer than the screen): what such a test checks is that it opens.
inline bool &en_pause()
{
    static bool pause = false;
    return pause;
}
struct Pause {
    Pause() { en_pause() = true; }
    ~Pause() { en_pause() = false; }
    Pause(const Pause &) = delete;
    Pause &operator=(const Pause &) = delete;
};

class Verificateur final : public QObject {
public:

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = qobject_cast<QWidget *>(o);
        if (e->type() == QEvent::Show && !en_pause() && w && w->isWindow()
            && QByteArray(w->metaObject()->className()).startsWith("velm::")) {
            const QStringList f = defauts(w, empiles(w), debordent(w));
            if (!f.isEmpty()) {
                QString texte = nom(w) + QStringLiteral(": ") + f.mid(0, 8).join(QStringLiteral("; "));
                if (f.size() > 8)
                    texte += QStringLiteral("; and %1 more").arg(f.size() - 8);
                QTest::qFail(qPrintable(texte), __FILE__, __LINE__);
            }
        }
        return false;
    }
};

} // namespace disposition

// The same check at any moment of a test, on a window whose state changed
// since it was shown.
#define VERIFIER_DISPOSITION(fenetre)                                                                          \
    do {                                                                                                       \
        const QStringList defauts_ = disposition::defauts(fenetre, disposition::empiles(fenetre),              \
                                                          disposition::debordent(fenetre));                    \
        QVERIFY2(defauts_.isEmpty(), qPrintable(defauts_.join(QStringLiteral("; "))));                         \
    } while (false)

#define VELM_TEST_FENETRES(Classe)                                                                     \
    int main(int argc, char *argv[])                                                                           \
    {                                                                                                          \
        QApplication app(argc, argv);                                                                          \
        disposition::Verificateur verificateur;                                                       \
        app.installEventFilter(&verificateur);                                                                 \
        Classe tc;                                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                                  \
    }

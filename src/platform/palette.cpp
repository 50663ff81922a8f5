// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/palette.h"

#include "platform/twips.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <array>
#include <cmath>

namespace velm {

QColor qbColor(int index)
{
    static constexpr std::array<QRgb, 16> kPalette = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    return QColor::fromRgb(kPalette[size_t(index & 15)]);
}

QColor windowGround()
{
    return QColor(0x76, 0x76, 0x76);
}

QColor boxOutline()
{
    return QColor(0x40, 0x40, 0x40);
}

QColor bgrColor(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {

double relativeLuminance(const QColor &c)
{
    const auto canal = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QFont windowsFont(const QString &family, double points, bool bold, bool italic)
{
    // Old Windows fonts become fonts found everywhere; naming them directly
    // spares the font database a fallback search for every widget.
    QString name = family;
    if (family.compare(u"MS Sans Serif", Qt::CaseInsensitive) == 0)
        name = QStringLiteral("Arial");
    else if (family.compare(u"Wingdings", Qt::CaseInsensitive) == 0)
        name = QStringLiteral("DejaVu Sans");
    QFont f(name);
    f.setPointSizeF(points * displayScale());
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QString wingdingsGlyph(unsigned char code)
{
    switch (code) {
    case 0xEF: return QStringLiteral("\u21E6"); // white left arrow
    case 0xF0: return QStringLiteral("\u21E8"); // white right arrow
    case 0xF1: return QStringLiteral("\u21E7"); // white up arrow
    case 0xF2: return QStringLiteral("\u21E9"); // white down arrow
    case 0xC8: return QStringLiteral("\u2935"); // arrow right, then curving down
    case 0xCA: return QStringLiteral("\u2934"); // arrow right, then curving up
    case 0x34: return QStringLiteral("\u2750"); // stacked pages
    default: return QString(QChar::fromLatin1(char(code)));
    }
}

void setBackgroundColor(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    // Base is the ground of text boxes and lists: set on a window or panel
    // it would reach every box inside, which stay white as on Windows.
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractScrollArea *>(w) || qobject_cast<QComboBox *>(w))
        p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setTextColor(QWidget *w, const QColor &c)
{
    // A disabled control keeps the system's grey text, whatever its colour.
    QPalette p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::WindowText, c);
        p.setColor(g, QPalette::Text, c);
        p.setColor(g, QPalette::ButtonText, c);
    }
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, qbColor(8));
    w->setPalette(p);
}

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/global.h"

#include "foundation/scaption1.h"
#include "platform/codepage.h"

namespace velm {

QString cadrer_gauche(QStringView texte, int n)
{
    // A negative width counts as 0, which gives an empty string.
    n = qMax(n, 0);
    // The text is cut or padded to exactly n: "abcdef" at 3 gives "abc", and "ab" at 4 gives "ab
    // ".
    return texte.left(n).toString().leftJustified(n, u' ');
}

QString cadrer_droite(QStringView texte, int n)
{
    n = qMax(n, 0);
    // The right end is kept: "abcdef" at 3 gives "def", and "ab" at 4 gives "  ab".
    return texte.right(n).toString().rightJustified(n, u' ');
}

QString oter_caractere(QStringView texte, QChar caractere)
{
    QString resultat;
    resultat.reserve(texte.size());
    for (QChar c : texte) {
        if (c != caractere)
            resultat.append(c);
    }
    return resultat;
}

QString deux_chiffres(int n)
{
    // At least two digits: 7 gives "07", and 123 stays "123".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

int valeur_chiffre(QChar c)
{
    // Any non-digit also gives 0, the same as '0'.
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

QStringView sans_espaces(QStringView texte)
{
    // Only the space U+0020 is trimmed, not tabs. The result is a view into texte, which must
    // outlive it.
    qsizetype debut = 0, fin = texte.size();
    while (debut < fin && texte[debut] == u' ')
        ++debut;
    while (fin > debut && texte[fin - 1] == u' ')
        --fin;
    return texte.sliced(debut, fin - debut);
}

QString proteger_rtf(const QString &texte)
{
    // Braces and backslash would open groups or control words in RTF, so each is swapped for a
    // look-alike.
    QString t = remplacer_tout(texte, u"{", u"(");
    t = remplacer_tout(t, u"}", u")");
    return remplacer_tout(t, u"\\", u"|");
}

QString brouiller(QStringView texte, int sens)
{
    // A non-zero sens shifts the other way, undoing a call made with sens 0.
    const int decalage = sens != 0 ? -kDecalageBrouiller : kDecalageBrouiller;
    QString resultat(texte.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texte.size(); ++i) {
        int code = unicodeToCp1252(texte[i].unicode());
        // A character outside CP1252 becomes '?', so it does not come back on the reverse call.
        if (code < 0)
            code = '?';
        // Damaged data may push a code out of the byte range: wrap it.
        const int decale = (code + decalage + 256) % 256;
        resultat[i] = QChar(cp1252ToUnicode(static_cast<unsigned char>(decale)));
    }
    return resultat;
}

bool memes_mots_de_passe(QStringView a, QStringView b)
{
    // Passwords compare without regard to case.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString prologue_rtf()
{
    // This is an RTF header for code page 1252 with a font table (f0 Arial, f1 Courier New, f2
    // Times New Roman) and a colour table: the default, then red as 1 and green as 2.
    return QStringLiteral(R"({\rtf1\ansi\ansicpg1252\deff0\deflang1036{\fonttbl{\f0\fswiss\fprq2\fcharset0 Arial;})"
                          R"({\f1\fmodern\fprq1\fcharset0 Courier New;}{\f2\fnil\fcharset0 Times New Roman;}})"
                          R"({\colortbl ;\red255\green0\blue0;\red0\green128\blue0;})");
}

} // namespace velm

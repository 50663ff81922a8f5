// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/scaption1.h"

#include "foundation/c_fic.h"
#include "platform/codepage.h"
#include "platform/lines.h"
#include "platform/numbers.h"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace velm {
namespace {


// The key of a caption from 1 to 999: its number in three digits.
QStringView cleNumero(int n, QChar (&buf)[3])
{
    // n must be 1 to 999; for example, 42 gives "042". The view points into the caller's buffer
    // and is valid only while that buffer lives.
    buf[0] = QChar(u'0' + n / 100);
    buf[1] = QChar(u'0' + n / 10 % 10);
    buf[2] = QChar(u'0' + n % 10);
    return QStringView(buf, 3);
}

} // namespace

int comparer_sans_casse(QStringView a, QStringView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        // Lookups compare digits and ASCII letters almost always: fold those
        // directly, the rest through Unicode case folding.
        x = x < 0x80 ? char16_t(x >= u'A' && x <= u'Z' ? x + 32 : x) : QChar(x).toCaseFolded().unicode();
        y = y < 0x80 ? char16_t(y >= u'A' && y <= u'Z' ? y + 32 : y) : QChar(y).toCaseFolded().unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When the strings are equal up to the shorter length, the shorter one sorts first, so "ab"
    // comes before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int chercher_cle(const QStringList &liste, QStringView cle, int longueur)
{
    return chercher_cle(liste.size(), [&liste](qsizetype i) { return QStringView(liste[i]); }, cle, longueur);
}

QString remplacer_tout(QString texte, QStringView cherche, QStringView remplace)
{
    if (cherche.isEmpty())
        return texte;
    if (remplace.contains(cherche, Qt::CaseSensitive))
        return texte.replace(cherche.toString(), remplace.toString()); // a restart would never end
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = texte.indexOf(cherche, from, Qt::CaseSensitive);
        if (p < 0)
            return texte;
        // The search restarts from just before the replacement, which catches a match formed
        // across its start. For example, "aab" with "ab" replaced by "b" gives "ab" at 1, then
        // searching again from 0 gives "b".
        texte.replace(p, cherche.size(), remplace.toString());
        // Everything before p - |cherche| + 1 was searched and stays unchanged.
        from = qMax<qsizetype>(0, p - cherche.size() + 1);
    }
}

void Catalogue::charger_libelles(const QString &chemin)
{
    // A file that cannot be read adds nothing, and the captions already loaded stay.
    if (const std::optional<QByteArray> contenu = lire_donnees(chemin, kBornePetit))
        ajouter_contenu(*contenu);
}

void Catalogue::ajouter_contenu(QByteArrayView contenu)
{
    LineReader lignes(contenu);
    QByteArrayView brute;
    while (lignes.next(brute)) {
        const QString ligne = fromCp1252(brute);
        // Only the first three characters are read as the number. A line whose number is not 1 to
        // 999 after rounding is skipped.
        const double valeur = readNumber(QStringView(ligne).left(3));
        const long numero = valeur > 0 ? std::lround(valeur) : 0;
        if (numero < 1 || numero > 999)
            continue;
        // qMin keeps mid in range for a line shorter than three characters.
        QStringView texte = QStringView(ligne).mid(qMin<qsizetype>(3, ligne.size()));
        while (!texte.isEmpty() && texte.front() == u' ')
            texte = texte.mid(1);
        // The key is rebuilt as three digits and one space, so "7" becomes "007 " and extra spaces
        // before the text disappear.
        ajouter(QString::number(numero).rightJustified(3, u'0') + u' ' + texte.toString());
    }
    // Indexing runs once, after every line has been added, rather than once per line.
    indexer();
}

void Catalogue::completer_par(const Catalogue &autre)
{
    // A number whose text is blank leaves a control as blank as a number
    // never defined: both are taken from the other catalogue.
    const auto manque = [](const Catalogue &c, int n) {
        return c.trouve_[n] < 0 || c.textes_[c.trouve_[n]].trimmed().isEmpty();
    };
    std::bitset<1000> repris;
    for (int n = 1; n < 1000; ++n)
        repris[n] = manque(*this, n) && !manque(autre, n);
    if (repris.none())
        return;
    // Walking backwards keeps the indexes of the entries not yet visited valid while removing.
    for (qsizetype i = entrees_.size(); i-- > 0;) {
        // Every entry starts with its three-digit number, so all the entries for a taken number
        // go, duplicates included.
        if (repris[entrees_[i].left(3).toInt()]) {
            entrees_.removeAt(i);
            textes_.removeAt(i);
        }
    }
    for (int n = 1; n < 1000; ++n) {
        if (repris[n])
            ajouter(autre.entrees_[autre.trouve_[n]]);
    }
    indexer();
}

void Catalogue::indexer()
{
    QChar buf[3];
    // With duplicate numbers, the entry stored is the one the binary search meets first.
    for (int n = 1; n < 1000; ++n)
        trouve_[n] = chercher_cle(entrees_, cleNumero(n, buf), 3);
}

void Catalogue::ajouter(const QString &entree)
{
    // upper_bound puts a new entry after the entries equal to it, so equal entries keep the order
    // they were added in.
    const auto at = std::upper_bound(entrees_.cbegin(), entrees_.cend(), entree, [](const QString &a, const QString &b) {
        return comparer_sans_casse(a, b) < 0;
    });
    const qsizetype index = at - entrees_.cbegin();
    entrees_.insert(index, entree);
    // mid(4) skips the "nnn " prefix.
    textes_.insert(index, remplacer_tout(entree.mid(4), u"/", QString(kCrLf)));
}

QString Catalogue::libelle(int numero) const
{
    if (numero < 1 || numero > 999)
        return {};
    const int index = trouve_[numero];
    return index < 0 ? QString() : textes_[index];
}

} // namespace velm

#include "foundation/scaption1.h"

#include "foundation/c_fic.h"
#include "platform/codepage.h"
#include "platform/lines.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace velm {
namespace {

const QString kSautLigne = QStringLiteral("\r\n");

// The key of a caption from 1 to 999: its number in three digits.
QStringView cleNumero(int n, QChar (&buf)[3])
{
    buf[0] = QChar(u'0' + n / 100);
    buf[1] = QChar(u'0' + n / 10 % 10);
    buf[2] = QChar(u'0' + n % 10);
    return QStringView(buf, 3);
}

} // namespace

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
        texte.replace(p, cherche.size(), remplace.toString());
        // Everything before p - |cherche| + 1 was searched and stays unchanged.
        from = qMax<qsizetype>(0, p - cherche.size() + 1);
    }
}

void Catalogue::charger_libelles(const QString &chemin)
{
    if (!fichier_existe(chemin))
        return;
    const std::optional<QByteArray> contenu = readWholeFile(chemin);
    if (!contenu)
        return;
    LineReader lignes(*contenu);
    QByteArrayView brute;
    while (lignes.next(brute)) {
        const QString ligne = fromCp1252(brute);
        const double valeur = lire_nombre(QStringView(ligne).left(3));
        const long numero = valeur > 0 ? std::lround(valeur) : 0;
        if (numero < 1 || numero > 999)
            continue;
        QStringView texte = QStringView(ligne).mid(qMin<qsizetype>(3, ligne.size()));
        while (!texte.isEmpty() && texte.front() == u' ')
            texte = texte.mid(1);
        ajouter(QString::number(numero).rightJustified(3, u'0') + u' ' + texte.toString());
    }
}

void Catalogue::ajouter(const QString &entree)
{
    const auto at = std::upper_bound(entrees_.cbegin(), entrees_.cend(), entree, [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    const qsizetype index = at - entrees_.cbegin();
    entrees_.insert(index, entree);
    textes_.insert(index, remplacer_tout(entree.mid(4), u"/", kSautLigne));
}

QString Catalogue::libelle(int numero) const
{
    if (numero < 1 || numero > 999)
        return {};
    QChar buf[3];
    const int index = chercher_cle(entrees_, cleNumero(numero, buf), 3);
    return index < 0 ? QString() : textes_[index];
}

} // namespace velm

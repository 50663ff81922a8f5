// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/impression.h"

#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "groups/reglages.h"
#include "platform/codepage.h"
#include "platform/lines.h"

namespace velm {
namespace {

// RTF heading start: bold on, font 0, and a size of 24 half-points, that is 12 points.
const QString kTitre = QStringLiteral(R"(\viewkind4\uc1\pard\b\f0\fs24 )");

// One line of an exercise's text; nothing for option lines and blank lines.
QString ligne_texte(const QString &brute)
{
    const QString l = proteger_rtf(brute);
    if (l.isEmpty())
        return {};
    // Only "@A" and "@C" lines print, in italics and without their two-character marker: "@Cxyz"
    // gives "\i xyz\i0\par"; any other line starting with "@" is an option line and is dropped.
    if (l.startsWith(u'@')) {
        if (l.size() >= 2 && (l[1] == u'A' || l[1] == u'C'))
            return QStringLiteral(R"(\i )") + l.mid(2) + QStringLiteral(R"(\i0\par)") + kCrLf;
        return {};
    }
    return QStringLiteral(R"(\f1 )") + l + QStringLiteral(R"(\f0\par)") + kCrLf;
}

} // namespace

QByteArray rtf_liste(const EtatPartage &etat, const QStringList &entrees)
{
    // After the title, bold is turned off, a blank paragraph follows, and a paragraph indented 852
    // twips sets font 1 at 10 points (fs20) for the entries.
    QString t = prologue_rtf() + kTitre + proteger_rtf(etat.libelle_fichier(800)) + QStringLiteral(R"(\b0)")
                + QStringLiteral(R"(\pard\par\li852\f1\fs20 )");
    for (const QString &e : entrees)
        t += proteger_rtf(e) + QStringLiteral(R"(\par)") + kCrLf;
    t += kCrLf;
    t += u'}';
    t += kCrLf;
    return toCp1252(t);
}

QByteArray rtf_selection(const EtatPartage &etat, const QList<Entree> &entrees)
{
    QString t = prologue_rtf() + kCrLf;
    for (const Entree &e : entrees) {
        const std::optional<QString> chemin = fichier_de_l_entree(etat, e);
        // An entry with no file is treated like one whose file cannot be read.
        const std::optional<QByteArray> contenu = chemin ? lire_donnees(*chemin, kBorneGrand) : std::nullopt;
        const QStringList lignes = contenu ? decodeLines(*contenu) : QStringList();
        // An unreadable file still gets its heading, from the entry's title.
        const QString titre = contenu ? lignes.value(0) : e.ligne.left(45).trimmed();
        t += kTitre + cadrer_gauche(proteger_rtf(titre), 70) + QStringLiteral(R"(\b0 )")
             + proteger_rtf(nom_de_l_entree(e.ligne)) + kCrLf;
        t += QStringLiteral(R"(\pard\par\li852\fs20 )");
        if (contenu) {
            for (qsizetype i = 1; i < lignes.size(); ++i)
                t += ligne_texte(lignes[i]);
        } else {
            t += QStringLiteral(R"(\i )") + proteger_rtf(etat.libelle_fichier(908)) + QStringLiteral(R"(\i0\par)") + kCrLf;
        }
        t += QString(40, QChar(0x2014)) + QStringLiteral(R"(\par)") + kCrLf;
    }
    t += u'}' + kCrLf;
    return toCp1252(t);
}

} // namespace velm

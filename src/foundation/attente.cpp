// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/attente.h"

#include "foundation/c_fic.h"
#include "platform/lines.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStandardPaths>

#include <optional>

namespace velm {
namespace {

// One waiting append. `deja` is where an attempt was about to write it.
struct Attente {
    qint64 deja = kJamais;
    QString chemin;
    QByteArray entete;
    QByteArray octets;
};

// One line each: the noted length ("-" for none), then the path, the header
// and the bytes in base 64, then a checksum of the four, so a line cut short
// (a crash, a damaged disk) or made of nonsense is told from a whole one.
QByteArray somme(QByteArrayView champs)
{
    return QCryptographicHash::hash(champs, QCryptographicHash::Sha256).toHex().left(16);
}

std::optional<Attente> lire_ligne(const QByteArray &ligne)
{
    QList<QByteArray> c = ligne.split(' ');
    // Lines written before they carried a checksum are taken when every
    // field reads strictly.
    if (c.size() == 5) {
        if (c[4] != somme(ligne.first(ligne.size() - c[4].size() - 1)))
            return std::nullopt;
        c.removeLast();
    }
    if (c.size() != 4)
        return std::nullopt;
    bool nombre = c[0] == "-";
    const qint64 deja = nombre ? kJamais : c[0].toLongLong(&nombre);
    QList<QByteArray> octets;
    for (qsizetype i = 1; i < 4; ++i) {
        const QByteArray::FromBase64Result r = QByteArray::fromBase64Encoding(c[i], QByteArray::AbortOnBase64DecodingErrors);
        if (!r)
            return std::nullopt;
        octets << *r;
    }
    const QString chemin = QString::fromUtf8(octets[0]);
    if (!nombre || (deja != kJamais && deja < -1) || !QDir::isAbsolutePath(chemin) || octets[2].isEmpty())
        return std::nullopt;
    return Attente{deja, chemin, octets[1], octets[2]};
}

// The lines that cannot be read go aside into a file of their own, never
// written anywhere, and are said by name.
bool mettre_de_cote(const QByteArray &lignes)
{
    const QString cote = fichier_attente_abimee();
    const bool fait = ajouter_au_fichier(cote, lignes);
    qWarning(fait ? "VELM: damaged waiting results were set aside in %s"
                  : "VELM: damaged waiting results could not be set aside in %s",
             qPrintable(QDir::toNativeSeparators(cote)));
    return fait;
}

bool ecrire_attente(const QList<Attente> &liste);

// `de_cote` is told whether lines were set aside.
QList<Attente> lire_attente(bool *de_cote = nullptr)
{
    QList<Attente> liste;
    QByteArray abimees;
    const QByteArray contenu = lire_donnees(fichier_attente(), kBorneGrand).value_or(QByteArray());
    for (const QByteArray &ligne : contenu.split('\n')) {
        if (ligne.isEmpty())
            continue;
        if (const std::optional<Attente> a = lire_ligne(ligne))
            liste.append(*a);
        else
            abimees += ligne + '\n';
    }
    // Once aside, they leave the waiting file, so they are set aside once.
    const bool mises = !abimees.isEmpty() && mettre_de_cote(abimees) && ecrire_attente(liste);
    if (de_cote)
        *de_cote = mises;
    return liste;
}

bool ecrire_attente(const QList<Attente> &liste)
{
    if (liste.isEmpty())
        return QFile::remove(fichier_attente()) || !QFileInfo::exists(fichier_attente());
    QByteArray octets;
    for (const Attente &a : liste) {
        const QByteArray champs = (a.deja == kJamais ? QByteArray("-") : QByteArray::number(a.deja)) + ' '
                                  + a.chemin.toUtf8().toBase64() + ' ' + a.entete.toBase64() + ' ' + a.octets.toBase64();
        octets += champs + ' ' + somme(champs) + '\n';
    }
    return remplacer_fichier(fichier_attente(), octets);
}

void (*point_arret)(const char *etape) = nullptr;

void arret(const char *etape)
{
    if (point_arret)
        point_arret(etape);
}

// Writes the waiting appends in order, a file that fails keeping its later
// ones; the paths still waiting. The waiting file's lock is held by the
// caller.
QSet<QString> ecrire(QList<Attente> &liste)
{
    QSet<QString> bloques;
    for (qsizetype i = 0; i < liste.size();) {
        Attente &a = liste[i];
        if (bloques.contains(a.chemin)) {
            ++i;
            continue;
        }
        const auto noter = [&](qint64 longueur) {
            a.deja = longueur;
            const bool ok = ecrire_attente(liste);
            arret("notee");
            return ok;
        };
        if (!ajouter_une_fois(a.chemin, a.entete, a.octets, a.deja, noter)) {
            bloques.insert(a.chemin);
            ++i;
            continue;
        }
        arret("ecrite");
        liste.removeAt(i);
        if (!ecrire_attente(liste))
            break; // its noted length keeps it from being written twice
    }
    for (const Attente &a : liste)
        bloques.insert(a.chemin);
    return bloques;
}

// Held while the waiting file is read and rewritten, by one copy at a time.
QString verrou_attente()
{
    return fichier_attente() + QStringLiteral(".copie");
}

} // namespace

void regler_point_arret(void (*point)(const char *etape))
{
    point_arret = point;
}

QString fichier_attente()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/attente.txt");
}

QString fichier_attente_abimee()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/attente-abimee.txt");
}

bool ecrire_en_attente(bool *de_cote)
{
    if (de_cote)
        *de_cote = false;
    if (!QFileInfo::exists(fichier_attente()))
        return true;
    const Verrou verrou(verrou_attente());
    if (!verrou.tenu())
        return false;
    QList<Attente> liste = lire_attente(de_cote);
    return ecrire(liste).isEmpty();
}

Ecriture ecrire_ou_garder(const QString &chemin, QByteArrayView entete, QByteArrayView octets)
{
    const bool attend = QFileInfo::exists(fichier_attente());
    if (!attend && ajouter_ou_creer(chemin, entete, octets))
        return Ecriture::Ecrite;
    if (!QDir().mkpath(QFileInfo(fichier_attente()).path()))
        return Ecriture::Perdue;
    const Verrou verrou(verrou_attente());
    if (!verrou.tenu())
        return Ecriture::Perdue;
    QList<Attente> liste = lire_attente();
    const QSet<QString> bloques = ecrire(liste);
    if (attend && !bloques.contains(chemin) && ajouter_ou_creer(chemin, entete, octets))
        return Ecriture::Ecrite;
    liste.append({kJamais, chemin, entete.toByteArray(), octets.toByteArray()});
    if (!ecrire_attente(liste))
        return Ecriture::Perdue;
    arret("gardee");
    return Ecriture::PlusTard;
}

} // namespace velm

#include "foundation/attente.h"

#include "foundation/c_fic.h"
#include "platform/lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStandardPaths>

#include <csignal>
#include <unistd.h>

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
// and the bytes in base 64.
QList<Attente> lire_attente()
{
    QList<Attente> liste;
    const QByteArray contenu = readWholeFile(fichier_attente()).value_or(QByteArray());
    for (const QByteArray &ligne : contenu.split('\n')) {
        const QList<QByteArray> c = ligne.split(' ');
        if (c.size() != 4)
            continue;
        bool nombre = c[0] == "-";
        const qint64 deja = nombre ? kJamais : c[0].toLongLong(&nombre);
        if (nombre)
            liste.append({deja, QString::fromUtf8(QByteArray::fromBase64(c[1])), QByteArray::fromBase64(c[2]),
                          QByteArray::fromBase64(c[3])});
    }
    return liste;
}

bool ecrire_attente(const QList<Attente> &liste)
{
    if (liste.isEmpty())
        return QFile::remove(fichier_attente()) || !QFileInfo::exists(fichier_attente());
    QByteArray octets;
    for (const Attente &a : liste)
        octets += (a.deja == kJamais ? QByteArray("-") : QByteArray::number(a.deja)) + ' '
                  + a.chemin.toUtf8().toBase64() + ' ' + a.entete.toBase64() + ' ' + a.octets.toBase64() + '\n';
    return remplacer_fichier(fichier_attente(), octets);
}

// Tests kill the program at a step (VELM_ARRET names it), as a crash would.
void arret(const char *etape)
{
    static const QByteArray demande = qgetenv("VELM_ARRET");
    if (demande == etape)
        ::kill(::getpid(), SIGKILL);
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

QString fichier_attente()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/attente.txt");
}

bool ecrire_en_attente()
{
    if (!QFileInfo::exists(fichier_attente()))
        return true;
    const Verrou verrou(verrou_attente());
    if (!verrou.tenu())
        return false;
    QList<Attente> liste = lire_attente();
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

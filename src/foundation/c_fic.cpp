#include "foundation/c_fic.h"

#include "platform/fsnames.h"
#include "platform/sync.h"
#include "platform/tempdir.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace velm {
namespace {

bool estSeparateur(QChar c)
{
    return c == u'\\' || c == u'/';
}

} // namespace

bool fichier_existe(const QString &chemin)
{
    if (chemin.isEmpty())
        return false;
    QFile fichier; // a folder does not open as a file
    return openForReading(fichier, chemin);
}

bool dossier_accessible(const QString &dossier)
{
    QString base = dossier;
    if (!base.isEmpty() && !estSeparateur(base.back()))
        base += u'/';
    if (!QFileInfo(base).isDir())
        return false;
    QTemporaryFile sonde(base + QStringLiteral("~essai-XXXXXX.tmp"));
    return sonde.open(); // removed when it goes out of scope
}

int etat_fichier(const QString &chemin)
{
    if (!fichier_existe(chemin))
        return 2;
    // The owner's write permission stands for the read-only attribute; the
    // bit, not access(), so the answer is the same for every user.
    const QFileInfo info(resolveCase(chemin));
    return info.permissions().testFlag(QFile::WriteOwner) ? 0 : -1;
}

QString dossier_parent(const QString &dossier)
{
    // The root is "X:\" on a drive (three characters) and "/" otherwise.
    const bool lecteur = dossier.size() >= 2 && dossier[1] == u':';
    const qsizetype racine = lecteur ? 3 : 1;
    QString texte = dossier.chopped(qMin<qsizetype>(1, dossier.size()));
    while (texte.size() > racine && !estSeparateur(texte.back()))
        texte.chop(1);
    return texte;
}

QString nom_de_fichier(const QString &chemin)
{
    for (qsizetype p = chemin.size() - 1; p >= 0; --p) {
        if (estSeparateur(chemin[p]) || chemin[p] == u':')
            return chemin.mid(p + 1);
    }
    return chemin;
}

QString dossier_temp()
{
    return privateTempDir();
}

// Both write unbuffered: a buffered write reports every byte taken even when
// the disk later takes only some of them, and its flush does not say so.
bool ajouter_au_fichier(const QString &chemin, QByteArrayView octets)
{
    QFile fichier(resolveCase(chemin));
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const qint64 avant = fichier.size();
    if (fichier.write(octets.data(), octets.size()) != octets.size() || !syncToDisk(fichier)) {
        fichier.resize(avant); // no half line for the next append to join
        return false;
    }
    return true;
}

bool remplacer_fichier(const QString &chemin, QByteArrayView octets)
{
    QSaveFile fichier(resolveCase(chemin));
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (fichier.write(octets.data(), octets.size()) != octets.size()) {
        fichier.cancelWriting();
        return false;
    }
    return fichier.commit();
}

} // namespace velm

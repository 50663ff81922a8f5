#include "foundation/c_fic.h"

#include "platform/fsnames.h"
#include "platform/lines.h"
#include "platform/sync.h"
#include "platform/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QLockFile>
#include <QRandomGenerator>
#include <QThread>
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

namespace {

// Writes are a few milliseconds: a lock this old is left by a copy that
// stopped, on whichever computer.
constexpr int kVerrouPerime = 10000;
constexpr int kAttenteVerrou = 4000;

// Both write unbuffered: a buffered write reports every byte taken even when
// the disk later takes only some of them, and its flush does not say so.
bool remplacer(const QString &chemin, QByteArrayView octets)
{
    // A new file takes the old one's place by renaming, which the old one's
    // read-only mark would not stop: it is looked at here, for every user.
    if (etat_fichier(chemin) == -1)
        return false;
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (fichier.write(octets.data(), octets.size()) != octets.size()) {
        fichier.cancelWriting();
        return false;
    }
    return fichier.commit();
}

bool ajouter(const QString &chemin, QByteArrayView octets)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const qint64 avant = fichier.size();
    if (fichier.write(octets.data(), octets.size()) != octets.size() || !syncToDisk(fichier)) {
        fichier.resize(avant); // no half line for the next append to join
        return false;
    }
    return true;
}

} // namespace

Verrou::Verrou(const QString &chemin) : verrou_(std::make_unique<QLockFile>(chemin + QStringLiteral(".lck")))
{
    verrou_->setStaleLockTime(kVerrouPerime);
    // Short tries rather than QLockFile's own waits, which double from a
    // tenth of a second: a class finishing together must not queue for long.
    const QDeadlineTimer fin(kAttenteVerrou);
    while (!(tenu_ = verrou_->tryLock(0)) && verrou_->error() == QLockFile::LockFailedError && !fin.hasExpired())
        QThread::msleep(2 + QRandomGenerator::global()->bounded(8));
}

Verrou::~Verrou() = default; // QLockFile unlocks

bool ajouter_au_fichier(const QString &chemin, QByteArrayView octets)
{
    const QString vrai = resolveCase(chemin);
    const Verrou verrou(vrai);
    return verrou.tenu() && ajouter(vrai, octets);
}

bool ajouter_ou_creer(const QString &chemin, QByteArrayView entete, QByteArrayView octets)
{
    const QString vrai = resolveCase(chemin);
    const Verrou verrou(vrai);
    if (!verrou.tenu())
        return false;
    if (QFileInfo::exists(vrai))
        return ajouter(vrai, octets);
    return remplacer(vrai, entete.toByteArray().append(octets));
}

bool remplacer_fichier(const QString &chemin, QByteArrayView octets)
{
    const QString vrai = resolveCase(chemin);
    const Verrou verrou(vrai);
    return verrou.tenu() && remplacer(vrai, octets);
}

bool modifier_fichier(const QString &chemin,
                      const std::function<std::optional<QByteArray>(const std::optional<QByteArray> &)> &changer)
{
    const QString vrai = resolveCase(chemin);
    const Verrou verrou(vrai);
    if (!verrou.tenu())
        return false;
    const std::optional<QByteArray> nouveau = changer(readWholeFile(vrai));
    return nouveau && remplacer(vrai, *nouveau);
}

bool nom_creable(const QString &chemin)
{
    const QString nom = nom_de_fichier(chemin);
    if (nom.isEmpty() || nom.count(u'.') == nom.size() || QFileInfo::exists(chemin))
        return false;
    QFile essai(chemin);
    if (!essai.open(QIODevice::Append))
        return false;
    essai.close();
    return essai.remove();
}

bool nom_nu(QStringView nom)
{
    return !nom.isEmpty() && nom != u"." && nom != u".." && !nom.contains(u'/') && !nom.contains(u'\\')
           && !nom.contains(u':');
}

bool dans_le_dossier(const QString &chemin, const QString &dossier)
{
    const QFileInfo fichier(chemin);
    return nom_nu(fichier.fileName())
           && QDir::cleanPath(fichier.absolutePath()) == QDir::cleanPath(QFileInfo(dossier).absoluteFilePath());
}

bool supprimer_fichier(const QString &chemin)
{
    const QString vrai = resolveCase(chemin);
    const Verrou verrou(vrai);
    return verrou.tenu() && (QFile::remove(vrai) || !QFileInfo::exists(vrai));
}

} // namespace velm

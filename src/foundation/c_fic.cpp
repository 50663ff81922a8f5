#include "foundation/c_fic.h"

#include "platform/fsnames.h"
#include "platform/lines.h"
#include "platform/sync.h"
#include "platform/tempdir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A holder touches its lock every kRafraichir ms, so a lock untouched for
// kPerime ms on the share's clock was left by a copy that stopped, on
// whichever computer. A writer waits longer than that: a crashed holder never
// makes it give up.
constexpr qint64 kPerime = 8000;
constexpr int kRafraichir = 1000;
constexpr int kAttenteVerrou = 12000;

int ouvrir(const QByteArray &chemin, int drapeaux, mode_t mode = 0666)
{
    int fd;
    do
        fd = ::open(chemin.constData(), drapeaux | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

void fermer(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool ecrire_a(int fd, QByteArrayView octets, qint64 position)
{
    ssize_t n;
    do
        n = ::pwrite(fd, octets.data(), size_t(octets.size()), off_t(position));
    while (n < 0 && errno == EINTR);
    return n == octets.size();
}

// The modification time in ms as the server has it: a client's cache of the
// file's status is bypassed.
std::optional<qint64> date_serveur(int fd)
{
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_MTIME, &st) != 0)
        return std::nullopt;
    return qint64(st.stx_mtime.tv_sec) * 1000 + st.stx_mtime.tv_nsec / 1000000;
}

qint64 maintenant()
{
    return QDateTime::currentMSecsSinceEpoch();
}

std::atomic<int> g_attendus{0};

// The share's clock minus ours, as the last probe found it.
std::atomic<qint64> g_decalage{0};
std::atomic<bool> g_decalage_connu{false};

// Makes, dates and removes a file in the folder: false when no file can be
// made there (a missing folder or right); otherwise the share's clock is
// known again.
bool sonder(const QString &dossier)
{
    const QByteArray nom = QFile::encodeName(dossier + QStringLiteral("/~horloge-")
                                             + QString::number(QRandomGenerator::global()->generate64(), 36)
                                             + QStringLiteral(".tmp"));
    const int fd = ouvrir(nom, O_RDWR | O_CREAT | O_EXCL);
    if (fd < 0)
        return false;
    const qint64 avant = maintenant();
    const bool ecrit = ecrire_a(fd, ".", 0);
    const std::optional<qint64> date = ecrit ? date_serveur(fd) : std::nullopt;
    fermer(fd);
    ::unlink(nom.constData());
    if (date) {
        g_decalage = *date - (avant + maintenant()) / 2;
        g_decalage_connu = true;
    }
    return ecrit;
}

// Unlinks the file, retrying a while: some clients refuse to remove a file
// just closed.
bool enlever(const QByteArray &chemin)
{
    for (int essai = 0; essai < 50; ++essai) {
        if (::unlink(chemin.constData()) == 0 || errno == ENOENT)
            return true;
        QThread::msleep(20);
    }
    return false;
}

// Opens read-write a file of the share, its status as the server has it:
// a caching client (sshfs) keeps a file's length for many seconds, even
// under our lock, but drops it on any change made through it, such as
// setting the mode it already has.
int ouvrir_a_jour(const QByteArray &chemin)
{
    const int fd = ouvrir(chemin, O_RDWR);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0)
        (void)::fchmod(fd, st.st_mode & 07777);
    return fd;
}

// Under the lock, the file read to its end as the server has it.
std::optional<QByteArray> lire_a_jour(const QString &chemin)
{
    const int fd = ouvrir_a_jour(QFile::encodeName(chemin));
    if (fd < 0)
        return readWholeFile(chemin);
    QByteArray octets = readToEnd(fd, 0);
    fermer(fd);
    return octets;
}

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
    // The new file has the old one's mode (QSaveFile copies it) and, where
    // this account may give them, its owner and group: root rewriting
    // velm.ini keeps it readable by the group velm. An account may give only
    // a group of its own, and the file is then its own, as any it makes.
    struct stat ancien {};
    if (::stat(QFile::encodeName(chemin).constData(), &ancien) == 0
        && ::fchown(fichier.handle(), ancien.st_uid, ancien.st_gid) != 0)
        (void)!::fchown(fichier.handle(), uid_t(-1), ancien.st_gid);
    if (fichier.write(octets.data(), octets.size()) != octets.size()) {
        fichier.cancelWriting();
        return false;
    }
    return fichier.commit();
}

} // namespace

struct Verrou::Tenue {
    int fd = -1;
    QByteArray jeton;
    std::mutex garde;
    std::condition_variable reveil;
    bool fin = false;
    std::thread rafraichir;
};

Verrou::Verrou(const QString &chemin) : chemin_(QFile::encodeName(chemin + QStringLiteral(".lck")))
{
    const QString dossier = QFileInfo(chemin).absolutePath();
    const QByteArray jeton = QSysInfo::machineHostName().toUtf8() + ' ' + QByteArray::number(QCoreApplication::applicationPid())
                             + ' ' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + '\n';
    struct Compte {
        Compte() { ++g_attendus; }
        ~Compte() { --g_attendus; }
    } compte;
    const QDeadlineTimer fin(kAttenteVerrou);
    QDeadlineTimer prochain_examen(0);
    for (;;) {
        const int fd = ouvrir(chemin_, O_RDWR | O_CREAT | O_EXCL);
        if (fd >= 0) {
            if (ecrire_a(fd, jeton, 0)) {
                tenue_ = std::make_unique<Tenue>();
                tenue_->fd = fd;
                tenue_->jeton = jeton;
                Tenue *t = tenue_.get();
                // Rewriting the lock's bytes lets the server date it, on its
                // own clock.
                t->rafraichir = std::thread([t] {
                    std::unique_lock<std::mutex> l(t->garde);
                    while (!t->reveil.wait_for(l, std::chrono::milliseconds(kRafraichir), [t] { return t->fin; }))
                        ecrire_a(t->fd, t->jeton, 0);
                });
                return;
            }
            fermer(fd);
            enlever(chemin_);
        }
        // Whatever the client's error, the lock may just be taken: only a
        // folder where nothing can be made ends the wait early.
        const bool existe = errno == EEXIST || QFileInfo::exists(QFile::decodeName(chemin_));
        if (!existe && !sonder(dossier))
            return;
        if (fin.hasExpired())
            return;
        if (existe && prochain_examen.hasExpired()) {
            prendre_si_perime(dossier);
            prochain_examen.setRemainingTime(300);
            continue;
        }
        QThread::msleep(2 + QRandomGenerator::global()->bounded(10));
    }
}

void Verrou::prendre_si_perime(const QString &dossier)
{
    const auto etat = [this]() -> std::optional<std::pair<qint64, QByteArray>> {
        const int fd = ouvrir(chemin_, O_RDONLY);
        if (fd < 0)
            return std::nullopt;
        const std::optional<qint64> date = date_serveur(fd);
        const QByteArray jeton = readToEnd(fd, 0);
        fermer(fd);
        if (!date)
            return std::nullopt;
        return std::pair{*date, jeton};
    };
    const auto perime = [](qint64 date) { return maintenant() + g_decalage - date > kPerime; };
    const std::optional<std::pair<qint64, QByteArray>> vu = etat();
    if (!vu || (g_decalage_connu && !perime(vu->first)))
        return;
    // The share's clock is asked again before anything is taken away.
    if (!sonder(dossier) || !perime(vu->first))
        return;
    if (etat() == vu)
        enlever(chemin_);
}

int verrous_attendus()
{
    return g_attendus;
}

Verrou::~Verrou()
{
    if (!tenue_)
        return;
    {
        const std::lock_guard<std::mutex> l(tenue_->garde);
        tenue_->fin = true;
    }
    tenue_->reveil.notify_one();
    tenue_->rafraichir.join();
    fermer(tenue_->fd);
    enlever(chemin_); // a lock that stays goes stale and is taken over
}

namespace {

// Appends with one write at the end the server has, creating the file with
// the header first when it is missing. A write-only append is refused by
// some clients; a read-write open and a seek are taken by all.
bool ajouter(const QString &chemin, QByteArrayView entete, QByteArrayView octets, qint64 deja,
             const std::function<bool(qint64)> &noter)
{
    const QByteArray nom = QFile::encodeName(chemin);
    int fd = ouvrir_a_jour(nom);
    QByteArray texte = octets.toByteArray();
    bool cree = false;
    if (fd < 0 && errno == ENOENT) {
        fd = ouvrir(nom, O_RDWR | O_CREAT);
        texte.prepend(entete.data(), entete.size());
        cree = true;
    }
    if (fd < 0)
        return false;
    qint64 fin = qint64(::lseek(fd, 0, SEEK_END));
    // The length a client has cached may be old: the bytes past it count.
    if (fin >= 0)
        fin += readToEnd(fd, fin).size();
    if (fin >= 0 && deja != kJamais) {
        // An earlier attempt noted where its bytes would go: there they are,
        // or that attempt never wrote them.
        const QByteArray attendu = deja < 0 ? entete.toByteArray() + octets.toByteArray() : octets.toByteArray();
        const qint64 debut = qMax<qint64>(deja, 0);
        if (fin >= debut + attendu.size() && readToEnd(fd, debut).startsWith(attendu)) {
            fermer(fd);
            return true;
        }
    }
    bool ok = fin >= 0 && (!noter || noter(cree ? -1 : fin)) && ecrire_a(fd, texte, fin);
    ok = ok && syncToDisk(fd);
    if (!ok && fin >= 0)
        (void)::ftruncate(fd, off_t(fin)); // no half line for the next append to join
    fermer(fd);
    return ok;
}

} // namespace

bool ajouter_au_fichier(const QString &chemin, QByteArrayView octets)
{
    return ajouter_ou_creer(chemin, {}, octets);
}

bool ajouter_ou_creer(const QString &chemin, QByteArrayView entete, QByteArrayView octets)
{
    return ajouter_une_fois(chemin, entete, octets, kJamais, {});
}

bool ajouter_une_fois(const QString &chemin, QByteArrayView entete, QByteArrayView octets, qint64 deja,
                      const std::function<bool(qint64)> &noter)
{
    const QString vrai = resolveCase(chemin);
    const Verrou verrou(vrai);
    return verrou.tenu() && ajouter(vrai, entete, octets, deja, noter);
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
    const std::optional<QByteArray> nouveau = changer(lire_a_jour(vrai));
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

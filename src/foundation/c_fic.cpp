// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/c_fic.h"

#include "foundation/etat_partage.h"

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
#include <QStorageInfo>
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

QString dossier_documents(const EtatPartage &etat)
{
    const QString nom = QString(etat.libelle_fichier(807)).remove(u'\\').remove(u'/');
    for (const QString &base : {QDir::homePath(), QStorageInfo(etat.chemin_appli).rootPath()}) {
        const QString d = QDir(base).filePath(nom);
        if (dossier_accessible(d))
            return d;
    }
    return {};
}

namespace {

// A holder touches its lock every kRafraichir ms, so a lock untouched for
// kPerime ms on the share's clock was left by a copy that stopped, on
// whichever computer. A writer waits longer than that: a crashed holder never
// makes it give up.
constexpr qint64 kPerime = 8000;
constexpr int kRafraichir = 1000;
constexpr int kAttenteVerrou = 12000;
// A write whose lock was taken over meanwhile starts again, this many times.
constexpr int kReprises = 3;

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

bool ecrire_tout(int fd, QByteArrayView octets)
{
    ssize_t n;
    do
        n = ::write(fd, octets.data(), size_t(octets.size()));
    while (n < 0 && errno == EINTR);
    return n == octets.size();
}

// The status as the server has it, of the name itself (a link is not
// followed): a client's cache of the file's status is bypassed.
std::optional<struct statx> etat_serveur(int fd, const QByteArray &chemin = {})
{
    struct statx st {};
    const int drapeaux = AT_STATX_FORCE_SYNC | (chemin.isEmpty() ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW);
    if (::statx(chemin.isEmpty() ? fd : AT_FDCWD, chemin.isEmpty() ? "" : chemin.constData(), drapeaux,
                STATX_TYPE | STATX_MTIME | STATX_INO, &st) != 0)
        return std::nullopt;
    return st;
}

// The status of a lock file as the server has it now. Opened first where it
// can be: a network client answers a status by name from a cache of its own
// for many seconds, but opens on the server, and a missing file then stops
// passing for present. A name that cannot be opened (another account's
// unreadable lock, a link) is asked by name.
std::optional<struct statx> etat_verrou(const QByteArray &chemin)
{
    const int fd = ::open(chemin.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::nullopt : etat_serveur(-1, chemin);
    std::optional<struct statx> st = etat_serveur(fd);
    ::close(fd);
    return st;
}

qint64 date_ms(const struct statx &st)
{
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
    const std::optional<struct statx> st = ecrit ? etat_serveur(fd) : std::nullopt;
    fermer(fd);
    ::unlink(nom.constData());
    if (st) {
        g_decalage = date_ms(*st) - (avant + maintenant()) / 2;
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

// Untouched for the stale time on the share's clock, or dated further ahead
// than that (a clock set wrong when it was made).
bool perime(const struct statx &st)
{
    const qint64 age = maintenant() + g_decalage - date_ms(st);
    return age > kPerime || age < -kPerime;
}

Echec echec_ouverture(int erreur)
{
    return erreur == ELOOP || erreur == EMLINK ? Echec::Lien : Echec::Ecriture;
}

// Opens read-write a plain file of the share under its own name, never
// through a link, its status as the server has it: a caching client (sshfs)
// keeps a file's length for many seconds, even under our lock, but drops it
// on any change made through it, such as setting the mode it already has.
// A pipe does not block the open and is refused with anything not a file.
int ouvrir_fichier(const QByteArray &chemin, int drapeaux, Echec &echec)
{
    const int fd = ouvrir(chemin, O_RDWR | O_NOFOLLOW | O_NONBLOCK | drapeaux);
    if (fd < 0) {
        echec = echec_ouverture(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fermer(fd);
        echec = Echec::PasUnFichier;
        errno = EINVAL;
        return -1;
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    (void)::fchmod(fd, st.st_mode & 07777);
    return fd;
}

// The length of the open file as the server has it: the bytes past the
// length a client has cached count.
qint64 longueur(int fd)
{
    const qint64 connue = qint64(::lseek(fd, 0, SEEK_END));
    return connue < 0 ? -1 : connue + readToEnd(fd, connue).size();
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
    struct Compte {
        Compte() { ++g_attendus; }
        ~Compte() { --g_attendus; }
    } compte;
    const QString dossier = QFileInfo(chemin).absolutePath();
    const QByteArray jeton = QSysInfo::machineHostName().toUtf8() + ' ' + QByteArray::number(QCoreApplication::applicationPid())
                             + ' ' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + '\n';
    const QDeadlineTimer fin(kAttenteVerrou);
    QDeadlineTimer prochain_examen(0);
    for (;;) {
        const int fd = ouvrir(chemin_, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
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
        const bool existe = errno == EEXIST || etat_verrou(chemin_).has_value();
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
    // Judged from the status alone: a lock another account made unreadable,
    // or a folder, goes stale like any other.
    const std::optional<struct statx> vu = etat_verrou(chemin_);
    if (!vu || (g_decalage_connu && !perime(*vu)))
        return;
    // The share's clock is asked again before anything is taken away.
    if (!sonder(dossier) || !perime(*vu))
        return;
    // One computer at a time breaks a stale lock: the one that makes the
    // breaker. It looks again under it, so a lock another waiter took over
    // a moment ago, which is live, stays.
    const QByteArray briseur = chemin_ + ".brk";
    const int fd = ouvrir(briseur, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (fd < 0) {
        // A breaker left by a copy that stopped while breaking.
        const std::optional<struct statx> b = etat_verrou(briseur);
        if (b && perime(*b))
            enlever(briseur);
        return;
    }
    fermer(fd); // closed before it is removed: a network client may keep an open file as a hidden one
    const std::optional<struct statx> encore = etat_verrou(chemin_);
    if (encore && perime(*encore) && encore->stx_ino == vu->stx_ino && date_ms(*encore) == date_ms(*vu)) {
        if (S_ISDIR(encore->stx_mode))
            ::rmdir(chemin_.constData()); // only when empty: a folder with content is not ours to empty
        else
            enlever(chemin_);
    }
    enlever(briseur);
}

bool Verrou::a_soi() const
{
    if (!tenue_)
        return false;
    // Same file as the one held, holding our token: no other computer broke
    // it as stale and made its own.
    const int fd = ouvrir(chemin_, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat vu {}, tenu {};
    const bool meme = ::fstat(fd, &vu) == 0 && ::fstat(tenue_->fd, &tenu) == 0 && vu.st_ino == tenu.st_ino
                      && vu.st_dev == tenu.st_dev && S_ISREG(vu.st_mode);
    const bool jeton = meme && readToEnd(fd, 0, 4096) == tenue_->jeton;
    fermer(fd);
    return jeton;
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
    const bool a_nous = a_soi();
    fermer(tenue_->fd);
    if (a_nous)
        enlever(chemin_); // a lock that stays goes stale and is taken over
}

namespace {

// Appends at the end the server has (O_APPEND: a holder whose link froze
// past the stale time never writes over the next holder's line), creating
// the file when missing; the header goes first into an empty file, whoever
// made it.
bool ajouter(const QString &chemin, QByteArrayView entete, QByteArrayView octets, qint64 deja,
             const std::function<bool(qint64)> &noter, Echec &echec)
{
    const QByteArray nom = QFile::encodeName(chemin);
    int fd = ouvrir_fichier(nom, O_APPEND, echec);
    if (fd < 0 && echec == Echec::Ecriture && errno == ENOENT)
        fd = ouvrir_fichier(nom, O_APPEND | O_CREAT | O_EXCL, echec);
    if (fd < 0)
        return false;
    const qint64 fin = longueur(fd);
    const QByteArray texte = fin == 0 ? entete.toByteArray() + octets.toByteArray() : octets.toByteArray();
    if (fin > 0 && deja != kJamais) {
        // An earlier attempt was cut short after noting it would write: its
        // bytes are in the file, wherever an erase since has moved them, or
        // it never wrote them.
        const QByteArray contenu = readToEnd(fd, 0);
        const QByteArray ligne = octets.toByteArray();
        for (qsizetype at = contenu.indexOf(ligne); at >= 0; at = contenu.indexOf(ligne, at + 1)) {
            if (at == 0 || contenu[at - 1] == '\n' || contenu.first(at) == entete) {
                fermer(fd);
                echec = Echec::Aucun;
                return true;
            }
        }
    }
    bool ok = fin >= 0 && (!noter || noter(fin == 0 ? -1 : fin));
    ok = ok && ecrire_tout(fd, texte);
    ok = ok && syncToDisk(fd);
    if (!ok && fin >= 0) {
        // No half line for the next append to join. Cut back only what is
        // ours: the length went on past it only if we wrote.
        const qint64 apres = longueur(fd);
        if (apres > fin && apres <= fin + texte.size())
            (void)::ftruncate(fd, off_t(fin));
    }
    if (::close(fd) != 0)
        ok = false; // a network client may report a failed write only now
    echec = ok ? Echec::Aucun : Echec::Ecriture;
    return ok;
}

// Replaces the file by a new one of those bytes, renamed over its name (a
// link there is replaced, never written through) only once the new file is
// on the disk: a write or sync that fails, as a full network disk reports
// only at the sync, leaves the old file whole. Unbuffered, checked at each
// step. The lock is checked still ours just before the rename.
bool remplacer(const QString &chemin, QByteArrayView octets, const Verrou &verrou, Echec &echec)
{
    const QByteArray nom = QFile::encodeName(chemin);
    struct stat ancien {};
    const bool existe = ::lstat(nom.constData(), &ancien) == 0;
    if (existe && S_ISLNK(ancien.st_mode)) {
        echec = Echec::Lien;
        return false;
    }
    if (existe && !S_ISREG(ancien.st_mode)) {
        echec = Echec::PasUnFichier;
        return false;
    }
    // Renaming would pass over the read-only mark: it is looked at here,
    // the owner's bit, the same for every user.
    if (existe && !(ancien.st_mode & S_IWUSR)) {
        echec = Echec::LectureSeule;
        return false;
    }
    echec = Echec::Ecriture;
    const qsizetype barre = nom.lastIndexOf('/');
    QByteArray temp = nom.first(barre + 1) + '.' + nom.mid(barre + 1) + ".~"
                      + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const int fd = ouvrir(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, existe ? 0600 : 0666);
    if (fd < 0)
        return false;
    // The old file's mode and, where this account may give them, its owner
    // and group: root rewriting velm.ini keeps it readable by the group
    // velm. An account may give only a group of its own, and the file is
    // then its own, as any it makes.
    bool ok = !existe || ::fchmod(fd, ancien.st_mode & 07777) == 0;
    if (existe && ::fchown(fd, ancien.st_uid, ancien.st_gid) != 0)
        (void)!::fchown(fd, uid_t(-1), ancien.st_gid);
    ok = ok && ecrire_tout(fd, octets) && syncToDisk(fd);
    ok = ::close(fd) == 0 && ok;
    if (ok && !verrou.a_soi()) {
        echec = Echec::VerrouPerdu;
        ok = false;
    }
    ok = ok && ::rename(temp.constData(), nom.constData()) == 0;
    if (!ok)
        ::unlink(temp.constData());
    else
        echec = Echec::Aucun;
    return ok;
}

// Under the lock, the file read to its end as the server has it; nothing
// when it is missing; a refusal when it is no plain file or too large.
std::optional<QByteArray> lire_a_jour(const QString &chemin, Echec &echec, bool &refuse)
{
    const int fd = ouvrir_fichier(QFile::encodeName(chemin), 0, echec);
    refuse = fd < 0 && echec != Echec::Ecriture;
    if (fd < 0)
        return refuse || errno == ENOENT ? std::nullopt : lire_donnees(chemin, kBorneGrand); // readable only
    QByteArray octets = readToEnd(fd, 0, kBorneGrand);
    fermer(fd);
    if (octets.size() > kBorneGrand) {
        echec = Echec::PasUnFichier;
        refuse = true;
        return std::nullopt;
    }
    return octets;
}

// Runs the write under the file's lock, again from the start when the lock
// was broken as stale meanwhile (a link that froze for long).
bool sous_verrou(const QString &chemin, Echec *pourquoi, const std::function<bool(const Verrou &, Echec &)> &ecrire)
{
    Echec echec = Echec::Verrou;
    for (int essai = 0; essai < kReprises; ++essai) {
        const Verrou verrou(chemin);
        if (!verrou.tenu()) {
            echec = Echec::Verrou;
            break;
        }
        if (ecrire(verrou, echec) || echec != Echec::VerrouPerdu)
            break;
    }
    if (pourquoi)
        *pourquoi = echec;
    return echec == Echec::Aucun;
}

} // namespace

bool ajouter_au_fichier(const QString &chemin, QByteArrayView octets, Echec *pourquoi)
{
    return ajouter_ou_creer(chemin, {}, octets, pourquoi);
}

bool ajouter_ou_creer(const QString &chemin, QByteArrayView entete, QByteArrayView octets, Echec *pourquoi)
{
    return ajouter_une_fois(chemin, entete, octets, kJamais, {}, pourquoi);
}

bool ajouter_une_fois(const QString &chemin, QByteArrayView entete, QByteArrayView octets, qint64 deja,
                      const std::function<bool(qint64)> &noter, Echec *pourquoi)
{
    const QString vrai = resolveCase(chemin);
    return sous_verrou(vrai, pourquoi, [&](const Verrou &verrou, Echec &echec) {
        // An append goes where the server's end is: it cannot be aimed
        // wrong, only the lock must still be ours for the exactly-once check.
        return verrou.a_soi() ? ajouter(vrai, entete, octets, deja, noter, echec)
                              : (echec = Echec::VerrouPerdu, false);
    });
}

bool remplacer_fichier(const QString &chemin, QByteArrayView octets, Echec *pourquoi)
{
    const QString vrai = resolveCase(chemin);
    return sous_verrou(vrai, pourquoi,
                       [&](const Verrou &verrou, Echec &echec) { return remplacer(vrai, octets, verrou, echec); });
}

bool modifier_fichier(const QString &chemin,
                      const std::function<std::optional<QByteArray>(const std::optional<QByteArray> &)> &changer,
                      Echec *pourquoi)
{
    const QString vrai = resolveCase(chemin);
    return sous_verrou(vrai, pourquoi, [&](const Verrou &verrou, Echec &echec) {
        bool refuse = false;
        const std::optional<QByteArray> ancien = lire_a_jour(vrai, echec, refuse);
        if (refuse)
            return false;
        const std::optional<QByteArray> nouveau = changer(ancien);
        if (!nouveau) {
            echec = Echec::Ecriture;
            return false;
        }
        return remplacer(vrai, *nouveau, verrou, echec);
    });
}

bool ecrire_en_place(const QString &chemin, qint64 longueur_min, qint64 position, QByteArrayView octets,
                     Echec *pourquoi)
{
    const QString vrai = resolveCase(chemin);
    return sous_verrou(vrai, pourquoi, [&](const Verrou &verrou, Echec &echec) {
        const QByteArray nom = QFile::encodeName(vrai);
        int fd = ouvrir_fichier(nom, 0, echec);
        if (fd < 0 && echec == Echec::Ecriture && errno == ENOENT)
            fd = ouvrir_fichier(nom, O_CREAT | O_EXCL, echec);
        if (fd < 0)
            return false;
        const qint64 fin = longueur(fd);
        bool ok = fin >= 0;
        if (ok && fin < longueur_min)
            ok = ecrire_a(fd, QByteArray(qsizetype(longueur_min - fin), ' '), fin);
        if (ok && !verrou.a_soi()) {
            fermer(fd);
            echec = Echec::VerrouPerdu;
            return false;
        }
        // On the disk, or the server, before the lock lets another computer read.
        ok = ok && ecrire_a(fd, octets, position) && syncToDisk(fd);
        ok = ::close(fd) == 0 && ok;
        echec = ok ? Echec::Aucun : Echec::Ecriture;
        return ok;
    });
}

std::optional<QByteArray> lire_donnees(const QString &chemin, qint64 borne)
{
    ReadRefusal refus = ReadRefusal::None;
    std::optional<QByteArray> octets = readWholeFile(chemin, borne, &refus);
    if (refus == ReadRefusal::NotAFile)
        qWarning("VELM: %s is not a plain file and is not read", qPrintable(QDir::toNativeSeparators(chemin)));
    else if (refus == ReadRefusal::TooLarge)
        qWarning("VELM: %s holds more than %lld bytes and is not read", qPrintable(QDir::toNativeSeparators(chemin)),
                 borne);
    return octets;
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
    return sous_verrou(vrai, nullptr, [&](const Verrou &, Echec &echec) {
        const bool fait = ::unlink(QFile::encodeName(vrai).constData()) == 0 || errno == ENOENT;
        echec = fait ? Echec::Aucun : Echec::Ecriture;
        return fait;
    });
}

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File and folder probes. None of them reports anything: each answers with
// its result. Paths may use "/" or "\"; the program builds them with "/".
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace velm {

struct EtatPartage;

// True when the file can be opened for reading (a folder cannot).
bool fichier_existe(const QString &chemin);
// True when a file can be created in the folder (given with or without its
// final separator). The probe uses a fresh unique name and leaves nothing.
bool dossier_accessible(const QString &dossier);
// 2 when the file cannot be read, -1 when it is read-only, 0 otherwise.
int etat_fichier(const QString &chemin);
// The parent folder with its final separator; the root of a drive ("D:\")
// loses its separator.
QString dossier_parent(const QString &dossier);
// The name after the last "\", "/" or ":".
QString nom_de_fichier(const QString &chemin);
// The user's private temporary folder, ending with "/" (empty if unusable).
QString dossier_temp();
// Where the documents folder of caption 807 ("\Documents") is looked for on
// a system without drive letters: in the home folder, then at the root of
// the volume holding the application; nothing when neither can be written.
QString dossier_documents(const EtatPartage &etat);
// The name of every report handed to the desktop, in that folder.
inline constexpr char16_t kSortieRtf[] = u"VELM_Sortie.rtf";

// Bounds of what is read of each kind of data file: far above what the
// program writes, far below what would exhaust the memory.
inline constexpr qint64 kBornePetit = 4 << 20;   // roster, settings, list, catalogue, velm.ini
inline constexpr qint64 kBorneGrand = 256 << 20; // results, journal, pending results, exercise

// Reads a data file: a plain file only, never a pipe or a device, at most
// `borne` bytes. What is refused is reported by name on standard error and
// reads as a missing file.
std::optional<QByteArray> lire_donnees(const QString &chemin, qint64 borne);

// Why a write below wrote nothing.
enum class Echec {
    Aucun,
    Verrou,       // not had in time, or no file can be made in the folder
    VerrouPerdu,  // taken over by another computer while held, again and again
    Lien,         // the name is a link: never written through
    PasUnFichier, // a folder, a pipe, a device, or too large to read
    LectureSeule,
    Ecriture,     // refused or cut short by the system (a full disk, a right)
};

// Several running copies, on one computer or on several sharing the folder,
// write the same files. Every write below holds a lock file beside its file
// (its name and ".lck") for its whole read-modify-write, touched while held.
// A lock untouched for a while on the share's clock was left by a crashed
// copy and is taken over. A lock not had within a few seconds, or a folder
// where no file can be made, makes the write fail without writing anything.
// Exactly one of several waiters breaks a stale lock. A write checks its lock
// is still its own before it commits and starts again if not. Writes never
// follow a link: a link, a pipe or a folder under the name is refused.
class Verrou {
public:
    explicit Verrou(const QString &chemin);
    ~Verrou();
    Verrou(const Verrou &) = delete;
    Verrou &operator=(const Verrou &) = delete;
    bool tenu() const { return tenue_ != nullptr; }
    // Still held: the lock file is the one made, with our token, not one
    // another computer made after breaking ours as stale.
    bool a_soi() const;

private:
    void prendre_si_perime(const QString &dossier);

    struct Tenue;
    QByteArray chemin_;
    std::unique_ptr<Tenue> tenue_;
};

// How many locks this process waits for now, on any thread: a window that
// waits on a write can tell a busy share from one that does not answer.
int verrous_attendus();

// Appends the bytes with a single write, creating the file when missing.
// False when the file cannot be opened or not every byte reached the disk;
// the file then keeps its old length. True only once the bytes are on the
// disk.
bool ajouter_au_fichier(const QString &chemin, QByteArrayView octets, Echec *pourquoi = nullptr);
// Appends the bytes to the file, with the header first when the file is
// missing or empty, under one lock.
bool ajouter_ou_creer(const QString &chemin, QByteArrayView entete, QByteArrayView octets,
                      Echec *pourquoi = nullptr);
// ajouter_ou_creer, exactly once over several attempts, some cut short by a
// crash. Under the lock and before writing, `noter` is told at which length
// the bytes go (-1: into an empty file, after the header) and keeps it where
// a later attempt finds it; false from it writes nothing. An attempt given a
// noted length (`deja`) writes nothing when the file already holds its
// bytes as whole lines, wherever an erase since has moved them.
constexpr qint64 kJamais = -2; // no earlier attempt
bool ajouter_une_fois(const QString &chemin, QByteArrayView entete, QByteArrayView octets, qint64 deja,
                      const std::function<bool(qint64)> &noter, Echec *pourquoi = nullptr);
// Replaces the file whole through a temporary file renamed over it once on
// the disk: a failure, even one the system reports only at the sync, leaves
// the old one as it was. False on failure, and for a read-only file, which
// is kept.
bool remplacer_fichier(const QString &chemin, QByteArrayView octets, Echec *pourquoi = nullptr);
// Reads the file to its end (nothing when it is missing or unreadable) and replaces it
// with what `changer` makes of it, under one lock; `changer` giving nothing
// leaves the file alone and counts as a failure.
bool modifier_fichier(const QString &chemin,
                      const std::function<std::optional<QByteArray>(const std::optional<QByteArray> &)> &changer,
                      Echec *pourquoi = nullptr);
// Writes the bytes at that offset of the file, in place, after filling it
// (or a new one) with spaces up to `longueur_min`, synced before the lock
// goes.
bool ecrire_en_place(const QString &chemin, qint64 longueur_min, qint64 position, QByteArrayView octets,
                     Echec *pourquoi = nullptr);
// Whether a new file can be made under that name: it is made and removed
// again, leaving nothing. A name made only of dots never can, as on Windows.
bool nom_creable(const QString &chemin);

// A bare file name: no folder, drive or parent part.
bool nom_nu(QStringView nom);
// True when the path names an entry directly inside the folder: a bare name
// after the folder, whatever the text it was built from.
bool dans_le_dossier(const QString &chemin, const QString &dossier);
// Removes the file under its lock; true when it is gone.
bool supprimer_fichier(const QString &chemin);

} // namespace velm

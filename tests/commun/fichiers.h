// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "exercise/exercice.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <initializer_list>
#include <utility>

#include <csignal>
#include <sys/resource.h>

// The bytes of a file; "<missing>" when it cannot be read, so that a missing
// file never compares equal to an expected empty one.
inline QByteArray lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes a fixture file, failing the test when it cannot.
inline void ecrire(const QString &chemin, const QByteArray &contenu)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(contenu), contenu.size());
}

// Exercise files, by name and bytes, in the installation's exercise folder.
inline void ecrire_exercices(const velm::EtatPartage &etat,
                             std::initializer_list<std::pair<const char *, QByteArray>> fichiers)
{
    const QString d = velm::dossier_exercices(etat) + u'/';
    QDir().mkpath(d);
    for (const auto &[nom, contenu] : fichiers)
        ecrire(d + QString::fromLatin1(nom), contenu);
}

// An 18-byte roster record as it must stand on disk: the name in 15 bytes,
// the password in 3, padded with spaces.
inline QByteArray enregistrement(const QByteArray &nom, const QByteArray &mot_passe = {})
{
    return nom.leftJustified(15, ' ', true) + mot_passe.leftJustified(3, ' ', true);
}

// While it lives, no file of this process may grow past `octets`: a write
// beyond fails as on a full disk, even for root, for whom permissions do not.
class LimiteTaille {
public:
    explicit LimiteTaille(rlim_t octets)
    {
        getrlimit(RLIMIT_FSIZE, &avant_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        const rlimit limite{octets, avant_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteTaille()
    {
        setrlimit(RLIMIT_FSIZE, &avant_);
        std::signal(SIGXFSZ, signal_);
    }
    LimiteTaille(const LimiteTaille &) = delete;
    LimiteTaille &operator=(const LimiteTaille &) = delete;

private:
    rlimit avant_{};
    void (*signal_)(int) = nullptr;
};

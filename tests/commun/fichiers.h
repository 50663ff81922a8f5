#pragma once
#include <QFile>
#include <QTest>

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

// An 18-byte roster record as it must stand on disk: the name in 15 bytes,
// the password in 3, padded with spaces.
inline QByteArray enregistrement(const QByteArray &nom, const QByteArray &mot_passe = {})
{
    return nom.leftJustified(15, ' ', true) + mot_passe.leftJustified(3, ' ', true);
}

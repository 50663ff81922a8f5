#pragma once
#include <QFile>
#include <QTest>

// Writes a fixture file, failing the test when it cannot.
inline void ecrire(const QString &chemin, const QByteArray &contenu)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(contenu), contenu.size());
}

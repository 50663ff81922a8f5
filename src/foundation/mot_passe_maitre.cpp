// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/mot_passe_maitre.h"

#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "platform/codepage.h"
#include "platform/lines.h"
#include "platform/console.h"

#include <QFileInfo>

#include <sodium.h>

#include <algorithm>
#include <cstdio>

namespace velm {
namespace {

// These are the keys of the hash line and of the older clear-text line in the ini file.
constexpr auto cle_empreinte = u"master_password_hash";
constexpr auto cle_clair = u"master_password";

bool initialiser_sodium()
{
    // sodium_init runs once, on first use, and its result is reused. If it fails, accepte refuses
    // every hash and empreinte_mot_passe returns an empty text.
    static const bool pret = sodium_init() >= 0;
    return pret;
}

QByteArray forme_comparee(QStringView mot)
{
    // Case folding happens before hashing and before checking, so "Ecole" and "ECOLE" give the
    // same bytes and pass the same hash.
    return mot.toString().toCaseFolded().toUtf8();
}

// The key of a "key=value" line, or nothing.
QStringView cle_de(QStringView ligne)
{
    const qsizetype egal = ligne.indexOf(u'=');
    // A line without '=', or one that starts with it, has no key. Spaces around the key are
    // trimmed.
    return egal > 0 ? ligne.left(egal).trimmed() : QStringView();
}

} // namespace

bool MotPasseMaitre::accepte(QStringView reponse) const
{
    // Once a hash is stored, it alone decides, even if a clear line is still in the file.
    if (!empreinte.isEmpty()) {
        const QByteArray hache = empreinte.toLatin1();
        const QByteArray mot = forme_comparee(reponse);
        return initialiser_sodium()
               && crypto_pwhash_str_verify(hache.constData(), mot.constData(), quint64(mot.size())) == 0;
    }
    // An empty clear password accepts nothing, so an installation with neither key has no master
    // password.
    return !clair.isEmpty() && reponse.compare(clair, Qt::CaseInsensitive) == 0;
}

MotPasseMaitre lire_mot_passe_maitre(const Reglages &reglages)
{
    return {reglages.valeur(cle_empreinte), reglages.valeur(cle_clair)};
}

MotPasseMaitre lire_mot_passe_maitre(const QString &fichier_ini)
{
    return lire_mot_passe_maitre(Reglages(fichier_ini));
}

QString empreinte_mot_passe(QStringView mot)
{
    const QByteArray octets = forme_comparee(mot);
    char hache[crypto_pwhash_STRBYTES];
    // The interactive limits keep hashing quick enough for a prompt. Any failure returns an empty
    // text, which definir_mot_passe_maitre treats as a failure to write.
    if (!initialiser_sodium()
        || crypto_pwhash_str(hache, octets.constData(), quint64(octets.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                             crypto_pwhash_MEMLIMIT_INTERACTIVE)
               != 0)
        return {};
    return QString::fromLatin1(hache);
}

bool definir_mot_passe_maitre(const QString &fichier_ini, QStringView mot)
{
    const QString empreinte = empreinte_mot_passe(mot);
    if (empreinte.isEmpty())
        return false;
    // The file is often a link into /etc: the link stays, its target changes.
    const QFileInfo info(fichier_ini);
    const QString cible = info.isSymLink() ? info.symLinkTarget() : fichier_ini;
    // The callback receives the old content, or nothing when the file does not exist yet, and
    // returns the full new content.
    return modifier_fichier(cible, [&](const std::optional<QByteArray> &ancien) -> std::optional<QByteArray> {
        QByteArray nouveau;
        bool ecrite = false;
        const QString ligne_empreinte = QString::fromUtf16(cle_empreinte) + u'=' + empreinte;
        // Every clear line is dropped. The first hash line is replaced and any later hash lines
        // are dropped, so the file ends with exactly one.
        for (const QString &ligne : lignes_reglages(ancien.value_or(QByteArray()))) {
            const QStringView cle = cle_de(ligne);
            if (cle.compare(cle_clair, Qt::CaseInsensitive) == 0)
                continue;
            if (cle.compare(cle_empreinte, Qt::CaseInsensitive) == 0) {
                if (!ecrite)
                    nouveau += toCp1252(ligne_empreinte) + kCrLf.data();
                ecrite = true;
                continue;
            }
            nouveau += toCp1252(ligne) + kCrLf.data();
        }
        // With no hash line found, the line is appended at the end of the file. A new file first
        // gets a [velm] section header.
        if (!ecrite) {
            if (!ancien)
                nouveau += QByteArray("[velm]") + kCrLf.data();
            nouveau += toCp1252(ligne_empreinte) + kCrLf.data();
        }
        return nouveau;
    });
}

} // namespace velm

namespace velm {

int commande_mot_passe_maitre(const QString &fichier_ini)
{
    // Every message goes to standard error.
    const auto dire = [](const QString &texte) { std::fprintf(stderr, "velm: %s\n", qPrintable(texte)); };
    const std::optional<QString> mot = readSecretLine("New master password: ");
    // The password box takes 20 characters of the code page, and no key
    // types a control character (NUL, tab, escape) into it.
    const auto controle = [](QChar c) { return c.category() == QChar::Other_Control; };
    // The round trip through Windows-1252 rejects any character the code page cannot hold. Bad
    // input exits with 2 before anything is written.
    if (!mot || mot->isEmpty() || mot->size() > 20 || fromCp1252(toCp1252(*mot)) != *mot
        || std::any_of(mot->cbegin(), mot->cend(), controle)) {
        dire(QStringLiteral("give 1 to 20 characters, letters, digits or signs; nothing was changed"));
        return 2;
    }
    // A failed second read gives no value, so it differs from the first and is refused.
    if (readSecretLine("Once more: ") != mot) {
        dire(QStringLiteral("the two entries differ; nothing was changed"));
        return 2;
    }
    // A write failure exits with 1, separate from the input errors, which exit with 2.
    if (!definir_mot_passe_maitre(fichier_ini, *mot)) {
        dire(QStringLiteral("cannot write %1 (as root: sudo velm --set-master-password)").arg(fichier_ini));
        return 1;
    }
    dire(QStringLiteral("the master password is set in %1").arg(fichier_ini));
    return 0;
}

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/orthographe.h"

#include "foundation/c_fic.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

namespace velm {
QList<Mot> mots_inconnus(Dictionary &dictionnaire, QStringView ligne)
{
    QList<Mot> inconnus;
    for (const Mot &mot : decouper(ligne, true).mots)
        if (!mot.nombre && !dictionnaire.knows(forme(ligne.sliced(mot.debut, mot.longueur))))
            inconnus.append(mot);
    return inconnus;
}

bool VerdictsRetenus::knows(const QString &word)
{
    const auto it = verdicts_.constFind(word);
    if (it != verdicts_.cend())
        return *it;
    const bool connu = dictionnaire_->knows(word);
    verdicts_.insert(word, connu);
    return connu;
}

QStringList VerdictsRetenus::suggestions(const QString &word, int most)
{
    return dictionnaire_->suggestions(word, most);
}

QStringList VerdictsRetenus::analyses(const QString &word)
{
    return dictionnaire_->analyses(word);
}

void VerdictsRetenus::accept(const QString &word)
{
    dictionnaire_->accept(word);
    verdicts_.insert(word, true);
}

QStringList dictionnaires_voulus(Langues marques, const QString &langue_installation)
{
    const QString installation =
        langue_installation == u"en" ? QStringLiteral("en_GB") : QStringLiteral("fr_FR");
    const QString marque = marques == Langue::Allemand   ? QStringLiteral("de_DE")
                           : marques == Langue::Espagnol ? QStringLiteral("es_ES")
                           : marques == Langue::Francais ? QStringLiteral("fr_FR")
                                                         : installation;
    return marque == installation ? QStringList{installation} : QStringList{marque, installation};
}

QString fichier_mots_perso()
{
    // Named for the program whatever the executable's name.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/velm/mots_perso.txt");
}

QStringList lire_mots_perso(const QString &chemin)
{
    const std::optional<QByteArray> contenu = lire_donnees(chemin, kBornePetit);
    if (!contenu)
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texte = utf8(*contenu);
    if (utf8.hasError())
        return {};
    QStringList mots;
    for (QStringView ligne : QStringView(texte).split(u'\n')) {
        ligne = ligne.trimmed(); // a line may end with CR LF
        if (!ligne.isEmpty())
            mots << ligne.toString();
    }
    return mots;
}

bool ajouter_mot_perso(const QString &chemin, const QString &mot)
{
    if (!QDir().mkpath(QFileInfo(chemin).path()))
        return false;
    return modifier_fichier(chemin, [&mot](const std::optional<QByteArray> &ancien) -> std::optional<QByteArray> {
        QByteArray octets = ancien.value_or(QByteArray());
        if (!octets.isEmpty() && !octets.endsWith('\n'))
            octets += '\n';
        return octets + mot.toUtf8() + '\n';
    });
}

} // namespace velm

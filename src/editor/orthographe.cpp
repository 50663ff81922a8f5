// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/orthographe.h"

#include "foundation/c_fic.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

namespace velm {
namespace {

bool lettre(QChar c)
{
    return c.isLetter() || c.isMark();
}

bool dans_mot(QChar c)
{
    return lettre(c) || c.isDigit();
}

bool apostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

// Joins the letters on either side of it into one word.
bool liant(QChar c)
{
    return apostrophe(c) || c == u'-';
}

// The longest elided word before an apostrophe: "lorsqu'", "puisqu'".
constexpr qsizetype kElisionMax = 6;

} // namespace

QList<MotTexte> mots_a_verifier(QStringView ligne)
{
    QList<MotTexte> mots;
    qsizetype fin_reponse = -1; // the ">" closing the answer under way
    const qsizetype n = ligne.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = ligne[i];
        if (c == u'<') {
            fin_reponse = ligne.indexOf(u'>', i + 1);
            ++i;
            continue;
        }
        if (!dans_mot(c)) {
            ++i;
            continue;
        }
        const qsizetype debut = i;
        bool nombre = false;
        while (i < n) {
            if (dans_mot(ligne[i])) {
                nombre = nombre || ligne[i].isDigit();
                ++i;
            } else if (liant(ligne[i]) && i + 1 < n && dans_mot(ligne[i + 1])) {
                ++i;
            } else {
                break;
            }
        }
        if (!nombre)
            mots.append({debut, i - debut, debut < fin_reponse});
    }
    return mots;
}

QList<MotTexte> mots_inconnus(Dictionary &dictionnaire, QStringView ligne)
{
    QList<MotTexte> inconnus;
    for (MotTexte mot : mots_a_verifier(ligne)) {
        QString texte = ligne.mid(mot.debut, mot.longueur).toString();
        texte.replace(u'\u2019', u'\'');
        bool connu = dictionnaire.knows(texte);
        // Elided words ("l'", "qu'", "lorsqu'") leave the next word to check.
        for (qsizetype k; !connu && (k = texte.indexOf(u'\'')) >= 0 && k <= kElisionMax;) {
            texte.remove(0, k + 1);
            mot.debut += k + 1;
            mot.longueur -= k + 1;
            connu = dictionnaire.knows(texte);
        }
        if (!connu)
            inconnus.append(mot);
    }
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

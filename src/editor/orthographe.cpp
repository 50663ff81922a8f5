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
    // Answers are included, numbers are skipped, and each word is looked up in its normalised
    // form.
    for (const Mot &mot : decouper(ligne, true).mots)
        if (!mot.nombre && !dictionnaire.knows(forme(ligne.sliced(mot.debut, mot.longueur))))
            inconnus.append(mot);
    return inconnus;
}

namespace {

// Whether `p` lies inside a gap: the last "<" before it comes after the
// last ">".
bool dans_un_trou(QStringView t, qsizetype p)
{
    // lastIndexOf gives -1 when the character is absent, so text with no "<" before `p` is never
    // inside a gap.
    return t.first(p).lastIndexOf(u'<') > t.first(p).lastIndexOf(u'>');
}

// Back from `p` to a blank outside any gap: a gap's answer may hold blanks.
qsizetype debut_libre(QStringView t, qsizetype p)
{
    for (;;) {
        while (p > 0 && !t[p - 1].isSpace())
            --p;
        // If the blank found lies within a gap's answer, the search restarts from that gap's "<"
        // and goes further back.
        if (p == 0 || !dans_un_trou(t, p))
            return p;
        p = t.first(p).lastIndexOf(u'<');
    }
}

// On from `p` to a blank outside any gap, or the end.
qsizetype fin_libre(QStringView t, qsizetype p)
{
    for (;;) {
        while (p < t.size() && !t[p].isSpace())
            ++p;
        if (p == t.size() || !dans_un_trou(t, p))
            return p;
        // Inside a gap, the search jumps past its ">"; a gap never closed runs to the end.
        const qsizetype ferme = t.indexOf(u'>', p);
        if (ferme < 0)
            return t.size();
        p = ferme + 1;
    }
}

} // namespace

QList<Mot> mots_inconnus_apres(Dictionary &dictionnaire, QStringView avant, const QList<Mot> &inconnus,
                               QStringView ligne)
{
    // What the edit left alike at both ends.
    const qsizetype plus_court = qMin(avant.size(), ligne.size());
    qsizetype debut = 0;
    while (debut < plus_court && avant[debut] == ligne[debut])
        ++debut;
    qsizetype fin = 0;
    // The common suffix is capped so it never overlaps the common prefix in the shorter text. For
    // "chat" to "chats" the prefix is 4 and the suffix 0.
    while (fin < plus_court - debut && avant[avant.size() - 1 - fin] == ligne[ligne.size() - 1 - fin])
        ++fin;
    // An unchanged line keeps its verdicts as they are.
    if (debut == plus_court && avant.size() == ligne.size())
        return inconnus;
    // The words around the change, whole, in both texts: outside them the
    // words and their verdicts are the same.
    const qsizetype de = qMin(debut_libre(ligne, debut), debut_libre(avant, debut));
    const qsizetype decalage = ligne.size() - avant.size();
    // `a` is a position in `ligne`; avant's end is shifted by the length difference. For "le chat
    // dort" to "le chats dort": debut 7, fin 5, de 3, a 8, so only "chats" is looked up again.
    const qsizetype a = qMax(fin_libre(ligne, ligne.size() - fin), fin_libre(avant, avant.size() - fin) + decalage);
    QList<Mot> apres;
    for (const Mot &m : inconnus)
        if (m.debut + m.longueur <= de)
            apres.append(m);
    for (Mot m : mots_inconnus(dictionnaire, ligne.sliced(de, a - de))) {
        // Positions found in the slice are made positions in the whole line.
        m.debut += de;
        apres.append(m);
    }
    for (Mot m : inconnus) {
        // a - decalage is the end of the span in avant's positions; words from there on are moved
        // by the length the edit added.
        if (m.debut >= a - decalage) {
            m.debut += decalage;
            apres.append(m);
        }
    }
    // The three parts come in order, so the list stays sorted by position, as mot_a requires.
    return apres;
}

bool VerdictsRetenus::knows(const QString &word)
{
    const auto it = verdicts_.constFind(word);
    // Both known and unknown verdicts are kept, keyed by the exact string.
    if (it != verdicts_.cend())
        return *it;
    const bool connu = dictionnaire_->knows(word);
    verdicts_.insert(word, connu);
    return connu;
}

QStringList VerdictsRetenus::suggestions(const QString &word, int most)
{
    // Suggestions and analyses are not remembered.
    return dictionnaire_->suggestions(word, most);
}

QStringList VerdictsRetenus::analyses(const QString &word)
{
    return dictionnaire_->analyses(word);
}

void VerdictsRetenus::accept(const QString &word)
{
    dictionnaire_->accept(word);
    // The accepted word is known from now on without asking the dictionary again.
    verdicts_.insert(word, true);
}

QStringList dictionnaires_voulus(Langues marques, const QString &langue_installation)
{
    // Any installation language other than "en" gives French.
    const QString installation =
        langue_installation == u"en" ? QStringLiteral("en_GB") : QStringLiteral("fr_FR");
    // `marques` must equal a single language. No mark, or several marks, falls back to the
    // installation's dictionary.
    const QString marque = marques == Langue::Allemand   ? QStringLiteral("de_DE")
                           : marques == Langue::Espagnol ? QStringLiteral("es_ES")
                           : marques == Langue::Francais ? QStringLiteral("fr_FR")
                                                         : installation;
    // When both are the same, it is listed once.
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
    // Nothing comes back when the file is missing or larger than kBornePetit.
    const std::optional<QByteArray> contenu = lire_donnees(chemin, kBornePetit);
    if (!contenu)
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texte = utf8(*contenu);
    // One invalid UTF-8 sequence drops the whole list.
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
    // Makes the configuration folder and any missing parents.
    if (!QDir().mkpath(QFileInfo(chemin).path()))
        return false;
    return modifier_fichier(chemin, [&mot](const std::optional<QByteArray> &ancien) -> std::optional<QByteArray> {
        // A missing file starts empty; a last line with no line end gets one, so the new word gets
        // its own line.
        QByteArray octets = ancien.value_or(QByteArray());
        if (!octets.isEmpty() && !octets.endsWith('\n'))
            octets += '\n';
        return octets + mot.toUtf8() + '\n';
    });
}

} // namespace velm

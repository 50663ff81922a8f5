// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/exercice.h"

#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "foundation/scaption1.h"
#include "platform/codepage.h"
#include "platform/fsnames.h"
#include "platform/lines.h"

#include <QFileInfo>

#include <cmath>

namespace velm {
namespace {

// These are the point sizes of size items 0 to 2. The first equals Exercice's default taille.
constexpr double kTaillesPoints[] = {8.25, 9.75, 12};

std::optional<Langue> langue_de_ligne(const QString &ligne)
{
    if (ligne[1] != u'L' || ligne.size() < 3)
        return std::nullopt;
    // The third character chooses the language. Any other letter gives nothing, so the line is
    // ignored.
    switch (ligne[2].unicode()) {
    case u'A':
        return Langue::Allemand;
    case u'E':
        return Langue::Espagnol;
    case u'F':
        return Langue::Francais;
    default:
        return std::nullopt;
    }
}

} // namespace

QString dossier_exercices(const EtatPartage &etat)
{
    // The two are simply joined, with no separator added between them.
    return etat.chemin_appli + etat.libelle_fichier(802);
}

double taille_points(int index)
{
    // `index` must be 0, 1 or 2, since the table has three entries.
    return kTaillesPoints[index];
}

QList<Trou> relever_trous(const QString &texte, DefautExercice *defaut)
{
    QList<Trou> trous;
    DefautExercice d = DefautExercice::Aucun;
    qsizetype p = texte.indexOf(u'<');
    while (p >= 0) {
        const qsizetype q = texte.indexOf(u'>', p);
        if (q < 0) {
            d = DefautExercice::TrouNonFerme;
            break;
        }
        const QStringView reponse = QStringView(texte).sliced(p + 1, q - p - 1);
        // In "<a<b>", the answer "a<b" holds a second "<".
        if (reponse.contains(u'<')) {
            d = DefautExercice::ReponseAvecChevron;
            break;
        }
        // The test comes before the append, so at most kTrousMax gaps are kept. One more gives
        // TropDeTrous.
        if (trous.size() == kTrousMax) {
            d = DefautExercice::TropDeTrous;
            break;
        }
        trous.append({p, q, sans_espaces(reponse).toString()});
        // The search restarts after the ">", so a ">" outside any gap is plain text.
        p = texte.indexOf(u'<', q);
    }
    if (defaut)
        *defaut = d;
    return trous;
}

LignesExercice trier_lignes(QByteArrayView contenu, bool oem)
{
    // The DOS code page maps byte for byte and keeps CR and LF: the whole
    // file converts at once.
    const QByteArray converti = oem ? oemtoansi(contenu) : QByteArray();
    // The view points into `converti`, which lives until the function returns.
    LineReader lecteur(oem ? QByteArrayView(converti) : contenu);
    LignesExercice l;
    l.texte.reserve(contenu.size());
    QByteArrayView brute;
    // Each line decoded straight onto the end of its block: a large
    // exercise makes no copy in between.
    if (lecteur.next(brute))
        l.titre = fromCp1252(brute);
    while (lecteur.next(brute)) {
        if (!brute.startsWith('@')) {
            appendCp1252(l.texte, brute);
            l.texte += kCrLf;
            continue;
        }
        // A bare "@" gives kind 0, which matches no branch, so the line is dropped.
        const char genre = brute.size() > 1 ? brute[1] : 0;
        if (genre == 'A') {
            appendCp1252(l.aide, brute.sliced(2));
            l.aide += kCrLf;
            l.a_aide = true;
        } else if (genre == 'P' || genre == 'G' || genre == 'T' || genre == 'L') {
            // Option lines are kept whole, "@" included. Their readers look at the characters by
            // position.
            l.options += fromCp1252(brute);
        }
    }
    // Each block's final CR LF is removed. When a block is empty, chop leaves it empty.
    l.texte.chop(2);
    l.aide.chop(2);
    return l;
}

Exercice lire_exercice_depuis(QByteArrayView contenu, const Catalogue &libelles)
{
    LignesExercice l = trier_lignes(contenu);
    Exercice e;
    e.titre = std::move(l.titre);
    e.texte = std::move(l.texte);
    if (l.a_aide)
        e.aide = std::move(l.aide);
    // Caption 377 is the font until an "@P" line names another.
    e.police = libelles.libelle(377);
    for (const QString &ligne : std::as_const(l.options)) {
        const char16_t genre = ligne[1].unicode();
        if (genre == u'P') {
            e.police = libelles.libelle(377 + valeur_chiffre(ligne.back()));
        } else if (genre == u'G') {
            e.gras = ligne.back() == u'1';
        } else if (genre == u'T') {
            // The window reads the third character, the editor the last.
            const int n = ligne.size() > 2 ? valeur_chiffre(ligne[2]) : 0;
            // A digit of 3 or more, or a line with no third character, keeps the default size.
            if (n < 3)
                e.taille = kTaillesPoints[n];
        } else if (const std::optional<Langue> langue = langue_de_ligne(ligne)) {
            e.langues |= *langue;
        }
    }
    // The gaps are read from the final text, and the first defect is recorded in `defaut`.
    e.trous = relever_trous(e.texte, &e.defaut);
    return e;
}

std::optional<Exercice> lire_exercice(const QString &chemin, const Catalogue &libelles)
{
    const std::optional<QByteArray> contenu = lire_donnees(chemin, kBorneGrand);
    if (!contenu)
        return std::nullopt;
    return lire_exercice_depuis(*contenu, libelles);
}

int refus_exercice(const std::optional<Exercice> &exercice)
{
    if (!exercice)
        return 908;
    switch (exercice->defaut) {
    case DefautExercice::TropDeTrous:
        return 901;
    case DefautExercice::TrouNonFerme:
        return 902;
    case DefautExercice::ReponseAvecChevron:
        return 903;
    case DefautExercice::Aucun:
        break;
    }
    return 0;
}

QByteArray octets_exercice(const ExerciceEdite &x)
{
    const QString sautLigne = kCrLf;
    QString t = sans_espaces(x.titre).toString() + sautLigne + x.texte + sautLigne;
    // A help text made only of spaces writes no "@A" line at all.
    if (!sans_espaces(x.aide).isEmpty()) {
        // Example: help "a" CR LF "b" becomes "a" CR LF "b" CR LF, which splits into "a", "b" and
        // "". Dropping the empty piece leaves "@Aa" and "@Ab".
        QStringList morceaux = (x.aide + sautLigne).split(sautLigne);
        morceaux.removeLast(); // what follows the final CR LF
        for (const QString &m : morceaux)
            t += QStringLiteral("@A") + m + sautLigne;
    }
    for (const QString &ligne : lignes_options(x))
        t += ligne + sautLigne;
    return toCp1252(t);
}

QStringList lignes_options(const ExerciceEdite &x)
{
    QStringList l;
    // Font and size lines appear only when set, but a "@G" line is always written.
    if (x.police)
        l += QStringLiteral("@P%1").arg(*x.police);
    l += x.gras ? QStringLiteral("@G1") : QStringLiteral("@G0");
    if (x.taille)
        l += QStringLiteral("@T%1").arg(*x.taille);
    if (x.langues & Langue::Allemand)
        l += QStringLiteral("@LA");
    if (x.langues & Langue::Espagnol)
        l += QStringLiteral("@LE");
    if (x.langues & Langue::Francais)
        l += QStringLiteral("@LF");
    return l;
}

void appliquer_options(ExerciceEdite &x, const QStringList &options)
{
    for (const QString &ligne : options) {
        if (ligne.size() < 2 || ligne[0] != u'@')
            continue;
        const char16_t genre = ligne[1].unicode();
        // Only the last character counts: "@G1" sets bold, and any other digit clears it.
        const int chiffre = valeur_chiffre(ligne.back());
        if (genre == u'P' && chiffre < 3)
            x.police = chiffre; // other digits name no menu item
        else if (genre == u'G')
            x.gras = chiffre == 1;
        else if (genre == u'T' && chiffre < 3)
            x.taille = chiffre;
        else if (const std::optional<Langue> langue = langue_de_ligne(ligne))
            x.langues |= *langue;
    }
}

ExerciceEdite lire_exercice_edite(QByteArrayView contenu, bool oem, const ExerciceEdite &avant)
{
    LignesExercice l = trier_lignes(contenu, oem);
    // Everything starts from `avant`. Only what the file holds replaces it.
    ExerciceEdite x = avant;
    x.titre = std::move(l.titre);
    x.texte = std::move(l.texte);
    if (l.a_aide)
        x.aide = std::move(l.aide);
    appliquer_options(x, l.options);
    return x;
}

QString nom_exercice(const double tirages[4], QStringView extension)
{
    static constexpr char kConsonnes[] = "BCDFGHJKLMNPQRSTVWXZP";
    static constexpr char kVoyelles[] = "AEIOUYA";
    const auto lettre = [](const char *lettres, int etendue, double r) {
        // Positions from 1; std::nearbyint rounds half to even.
        return QLatin1Char(lettres[int(std::nearbyint(r * etendue + 1)) - 1]);
    };
    QString nom;
    nom += lettre(kConsonnes, 20, tirages[0]);
    nom += lettre(kVoyelles, 6, tirages[1]);
    nom += lettre(kConsonnes, 20, tirages[2]);
    nom += lettre(kVoyelles, 6, tirages[3]);
    nom += u'.';
    nom += extension;
    return nom;
}

QString nom_exercice_libre(const QString &dossier, QStringView extension, QRandomGenerator &hasard)
{
    // Names are drawn until one is free. There is no limit on the number of tries.
    for (;;) {
        const double tirages[4] = {hasard.generateDouble(), hasard.generateDouble(), hasard.generateDouble(),
                                   hasard.generateDouble()};
        const QString nom = nom_exercice(tirages, extension);
        if (!fichier_existe(dossier + u'/' + nom))
            return nom;
    }
}

std::optional<QString> ecrire_exercice_nouveau(const QString &dossier, QString nom, QStringView extension,
                                               QRandomGenerator &hasard, QByteArrayView octets)
{
    // Any entry under the name counts, even one that cannot be read, or a
    // dangling link.
    const auto pris = [](const QString &chemin) {
        const QFileInfo info(resolveCase(chemin));
        return info.exists() || info.isSymLink();
    };
    for (;;) {
        // An empty `nom` goes straight to a drawn name.
        if (!nom.isEmpty() && !pris(dossier + u'/' + nom)) {
            // Under the lock the name is looked at again: another computer
            // sharing the folder may have just taken it.
            bool deja = false;
            const auto seulement_si_absent = [&](const std::optional<QByteArray> &ancien) -> std::optional<QByteArray> {
                deja = ancien.has_value();
                // When an old content is found, the name is taken, and nothing is handed back to
                // write.
                return deja ? std::nullopt : std::optional(octets.toByteArray());
            };
            if (modifier_fichier(dossier + u'/' + nom, seulement_si_absent))
                return nom;
            // If the name was still free, the write itself failed, so the function gives up. If it
            // was taken, a new name is drawn.
            if (!deja)
                return std::nullopt;
        }
        nom = nom_exercice_libre(dossier, extension, hasard);
    }
}

} // namespace velm

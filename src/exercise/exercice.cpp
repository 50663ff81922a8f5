#include "exercise/exercice.h"

#include "foundation/c_fic.h"
#include "foundation/global.h"
#include "foundation/scaption1.h"
#include "platform/codepage.h"
#include "platform/lines.h"

#include <cmath>

namespace velm {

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
        if (reponse.contains(u'<')) {
            d = DefautExercice::ReponseAvecChevron;
            break;
        }
        if (trous.size() == kTrousMax) {
            d = DefautExercice::TropDeTrous;
            break;
        }
        trous.append({p, q, sans_espaces(reponse).toString()});
        p = texte.indexOf(u'<', q);
    }
    if (defaut)
        *defaut = d;
    return trous;
}

Exercice lire_exercice_depuis(QByteArrayView contenu, const Catalogue &libelles)
{
    Exercice e;
    e.police = libelles.libelle(377);
    QString aide;
    bool aLAide = false;
    LineReader lecteur(contenu);
    QByteArrayView brute;
    if (lecteur.next(brute))
        e.titre = fromCp1252(brute);
    const QString sautLigne = QStringLiteral("\r\n");
    while (lecteur.next(brute)) {
        const QString ligne = fromCp1252(brute);
        if (!ligne.startsWith(u'@')) {
            e.texte += ligne + sautLigne;
            continue;
        }
        const QStringView genre = QStringView(ligne).mid(1, 1);
        if (genre == u"A") {
            aide += QStringView(ligne).mid(2);
            aide += sautLigne;
            aLAide = true;
        } else if (genre == u"P") {
            e.police = libelles.libelle(377 + valeur_chiffre(ligne.back()));
        } else if (genre == u"G") {
            e.gras = ligne.back() == u'1';
        } else if (genre == u"T") {
            const int n = ligne.size() > 2 ? valeur_chiffre(ligne[2]) : 0;
            static constexpr double kTailles[] = {8.25, 9.75, 12};
            if (n <= 2)
                e.taille = kTailles[n];
        } else if (genre == u"L" && ligne.size() > 2) {
            const QChar l = ligne[2];
            if (l == u'A')
                e.langues |= Langue::Allemand;
            else if (l == u'E')
                e.langues |= Langue::Espagnol;
            else if (l == u'F')
                e.langues |= Langue::Francais;
        }
    }
    e.texte.chop(2);
    if (aLAide) {
        aide.chop(2);
        e.aide = aide;
    }
    e.trous = relever_trous(e.texte, &e.defaut);
    return e;
}

std::optional<Exercice> lire_exercice(const QString &chemin, const Catalogue &libelles)
{
    const std::optional<QByteArray> contenu = readWholeFile(chemin);
    if (!contenu)
        return std::nullopt;
    return lire_exercice_depuis(*contenu, libelles);
}

QByteArray octets_exercice(const ExerciceEdite &x)
{
    const QString sautLigne = QStringLiteral("\r\n");
    QString t = x.titre.trimmed() + sautLigne + x.texte + sautLigne;
    if (!x.aide.trimmed().isEmpty()) {
        QStringList morceaux = (x.aide + sautLigne).split(sautLigne);
        morceaux.removeLast(); // what follows the final CR LF
        for (const QString &m : morceaux)
            t += QStringLiteral("@A") + m + sautLigne;
    }
    if (x.police)
        t += QStringLiteral("@P%1").arg(*x.police) + sautLigne;
    t += (x.gras ? QStringLiteral("@G1") : QStringLiteral("@G0")) + sautLigne;
    if (x.taille)
        t += QStringLiteral("@T%1").arg(*x.taille) + sautLigne;
    if (x.langues & Langue::Allemand)
        t += QStringLiteral("@LA") + sautLigne;
    if (x.langues & Langue::Espagnol)
        t += QStringLiteral("@LE") + sautLigne;
    if (x.langues & Langue::Francais)
        t += QStringLiteral("@LF") + sautLigne;
    return toCp1252(t);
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
    for (;;) {
        const double tirages[4] = {hasard.generateDouble(), hasard.generateDouble(), hasard.generateDouble(),
                                   hasard.generateDouble()};
        const QString nom = nom_exercice(tirages, extension);
        if (!fichier_existe(dossier + u'/' + nom))
            return nom;
    }
}

} // namespace velm

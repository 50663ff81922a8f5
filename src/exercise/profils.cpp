// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/profils.h"

#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "platform/codepage.h"
#include "platform/fsnames.h"
#include "platform/lines.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace velm {
namespace {

// The words of the file: its lines never depend on the language.
template <typename E>
struct Nom {
    E valeur;
    QLatin1StringView mot;
};
// Each table pairs a value with its word in the file. lire_nom compares words exactly, so "Andika"
// or "ANDIKA" does not read. nom_de falls back to the first entry's word.
constexpr Nom<PoliceProfil> kPolices[] = {{PoliceProfil::Exercice, QLatin1StringView("exercice")},
                                          {PoliceProfil::Arial, QLatin1StringView("arial")},
                                          {PoliceProfil::Andika, QLatin1StringView("andika")},
                                          {PoliceProfil::OpenDyslexic, QLatin1StringView("opendyslexic")},
                                          {PoliceProfil::Ecolier, QLatin1StringView("ecolier")}};
constexpr Nom<CouleursProfil> kCouleurs[] = {{CouleursProfil::Aucune, QLatin1StringView("aucune")},
                                             {CouleursProfil::Lignes, QLatin1StringView("lignes")},
                                             {CouleursProfil::Syllabes, QLatin1StringView("syllabes")}};
constexpr Nom<FondProfil> kFonds[] = {{FondProfil::Gris, QLatin1StringView("gris")},
                                      {FondProfil::Creme, QLatin1StringView("creme")}};
constexpr Nom<DebitLecture> kDebits[] = {{DebitLecture::Normal, QLatin1StringView("normal")},
                                         {DebitLecture::Lent, QLatin1StringView("lent")}};
// true comes first, so a written "voix=" is "oui" or "non" and nothing else.
constexpr Nom<bool> kOuiNon[] = {{true, QLatin1StringView("oui")}, {false, QLatin1StringView("non")}};

// Linear search over the table; on a miss it returns false and leaves `valeur` as it was, so the
// caller's default survives.
template <typename E, size_t N>
bool lire_nom(const Nom<E> (&noms)[N], QStringView mot, E &valeur)
{
    for (const Nom<E> &n : noms) {
        if (mot == n.mot) {
            valeur = n.valeur;
            return true;
        }
    }
    return false;
}

// A value missing from the table is written as the table's first word, for example "exercice" for
// a police not listed.
template <typename E, size_t N>
QLatin1StringView nom_de(const Nom<E> (&noms)[N], E valeur)
{
    for (const Nom<E> &n : noms) {
        if (n.valeur == valeur)
            return n.mot;
    }
    return noms[0].mot;
}

// Reads one number word that must also be among the window's choices.
template <size_t N>
bool lire_nombre(const std::array<int, N> &permis, QStringView mot, int &valeur)
{
    bool ok = false;
    // The round trip through QString::number refuses what toInt accepts but the writer never puts.
    // For example, "024" gives 24, but "24" != "024", so the line is refused; "18" for taille
    // reads but is not in kTaillesProfil, so it is refused too.
    const int v = mot.toInt(&ok);
    // Only the plain digits the writer puts: no sign, no leading zero.
    if (!ok || QString::number(v) != mot || std::find(permis.begin(), permis.end(), v) == permis.end())
        return false;
    valeur = v;
    return true;
}

constexpr QLatin1StringView kGroupe("groupe");

// "cle=valeur" words after the key of the line; each key once.
bool lire_reglages(QStringView reste, ProfilLecture &p, bool groupe)
{
    // Keys already met on this line; a key given twice makes the whole line fail.
    QList<QStringView> vus;
    // Splitting on single spaces means a double or trailing space yields an empty word. indexOf
    // then returns -1 and the line fails, as does a word starting with "=".
    for (QStringView mot : reste.split(u' ')) {
        const qsizetype egal = mot.indexOf(u'=');
        if (egal <= 0)
            return false;
        const QStringView cle = mot.first(egal), valeur = mot.sliced(egal + 1);
        if (vus.contains(cle))
            return false;
        vus.append(cle);
        bool ok;
        // voix is the only key the group line may hold; any other key there fails. Keys absent
        // from a line keep ProfilLecture's defaults.
        if (cle == u"voix")
            ok = lire_nom(kOuiNon, valeur, p.voix);
        else if (groupe)
            ok = false;
        else if (cle == u"police")
            ok = lire_nom(kPolices, valeur, p.police);
        else if (cle == u"taille")
            ok = valeur == u"exercice" ? (p.taille = 0, true) : lire_nombre(kTaillesProfil, valeur, p.taille);
        else if (cle == u"lettres")
            ok = lire_nombre(kLettresProfil, valeur, p.lettres);
        else if (cle == u"interligne")
            ok = lire_nombre(kInterlignesProfil, valeur, p.interligne);
        else if (cle == u"couleurs")
            ok = lire_nom(kCouleurs, valeur, p.couleurs);
        else if (cle == u"fond")
            ok = lire_nom(kFonds, valeur, p.fond);
        else if (cle == u"debit")
            ok = lire_nom(kDebits, valeur, p.debit);
        else
            ok = false;
        if (!ok)
            return false;
    }
    return true;
}

// Slot -1 stands for the group line.
std::optional<std::pair<int, ProfilLecture>> lire_ligne(QStringView ligne)
{
    // A key alone with no settings, such as "groupe" or "07", has no space and does not read.
    const qsizetype espace = ligne.indexOf(u' ');
    if (espace < 0)
        return std::nullopt;
    const QStringView cle = ligne.first(espace);
    int eleve = -1;
    if (cle != kGroupe) {
        // Exactly two digits: "7" and "007" are refused, "07" gives slot 7, and "44" is refused by
        // the bound below.
        if (cle.size() != 2 || !cle[0].isDigit() || !cle[1].isDigit())
            return std::nullopt;
        eleve = cle.toInt();
        if (eleve >= kElevesProfils)
            return std::nullopt;
    }
    ProfilLecture p;
    // The group line (slot -1) is read with only voix allowed.
    if (!lire_reglages(ligne.sliced(espace + 1), p, eleve < 0))
        return std::nullopt;
    return std::pair{eleve, p};
}

} // namespace

quint32 couleur_fond(FondProfil fond)
{
    // Any ground other than Creme is grey.
    return fond == FondProfil::Creme ? 0xFFF8E1 : 0xC0C0C0;
}

std::array<quint32, 2> couleurs_texte(CouleursProfil couleurs)
{
    switch (couleurs) {
    case CouleursProfil::Lignes:
        return {0x000000, 0x000080}; // black, navy
    case CouleursProfil::Syllabes:
        return {0x0000C0, 0xA00000}; // blue, red: each 4.5:1 on both grounds
    case CouleursProfil::Aucune:
        break;
    }
    // Without colours both entries are black, so the first alone is what counts.
    return {0x000000, 0x000000};
}

std::optional<std::pair<int, ProfilLecture>> lire_ligne_profil(QStringView ligne)
{
    // Only pupil lines: a valid group line comes back as nothing here.
    auto l = lire_ligne(ligne);
    if (!l || l->first < 0)
        return std::nullopt;
    return l;
}

QString ligne_profil(int eleve, const ProfilLecture &p)
{
    // Every key in a fixed order, each once, with taille 0 written as "exercice", so lire_ligne
    // reads the line back whole when deux_chiffres gives two digits below kElevesProfils.
    return deux_chiffres(eleve) + QStringLiteral(" police=") + nom_de(kPolices, p.police) + QStringLiteral(" taille=")
           + (p.taille ? QString::number(p.taille) : QStringLiteral("exercice")) + QStringLiteral(" lettres=")
           + QString::number(p.lettres) + QStringLiteral(" interligne=") + QString::number(p.interligne)
           + QStringLiteral(" couleurs=") + nom_de(kCouleurs, p.couleurs) + QStringLiteral(" fond=")
           + nom_de(kFonds, p.fond) + QStringLiteral(" voix=") + nom_de(kOuiNon, p.voix) + QStringLiteral(" debit=")
           + nom_de(kDebits, p.debit);
}

ProfilsGroupe lire_profils_depuis(QByteArrayView contenu)
{
    ProfilsGroupe g;
    // Slots already met. A later line for the same slot is skipped even when the first one held
    // the default profile.
    std::array<bool, kElevesProfils> lus{};
    bool groupe_lu = false;
    // Edited on another system, the file may end its lines with LF alone.
    LineReader lecteur(contenu, LineReader::LoneLf::EndsLine);
    QByteArrayView brute;
    while (lecteur.next(brute)) {
        // A damaged line is skipped, and the lines after it are still read.
        const auto l = lire_ligne(fromCp1252(brute));
        if (!l)
            continue;
        // The first line of a slot counts, as the first key of an ini file.
        if (l->first < 0) {
            // Only the first group line sets the switch; groupe_lu is set on every group line so
            // later ones are ignored.
            if (!groupe_lu)
                g.voix_groupe = l->second.voix;
            groupe_lu = true;
        } else if (!lus[size_t(l->first)]) {
            lus[size_t(l->first)] = true;
            // A default profile still marks the slot as read but leaves it empty, so `eleves`
            // never holds a default profile from here.
            if (!l->second.par_defaut())
                g.eleves[size_t(l->first)] = l->second;
        }
    }
    return g;
}

ProfilsGroupe lire_profils(const QString &chemin)
{
    // A link could show one group another's profiles, or anything else.
    if (QFileInfo(resolveCase(chemin)).isSymLink()) {
        qWarning("VELM: %s is a link and is not read", qPrintable(QDir::toNativeSeparators(chemin)));
        return {};
    }
    // A missing, unreadable or oversized file gives the default group: read aloud allowed, no
    // profiles.
    const std::optional<QByteArray> contenu = lire_donnees(chemin, kBorneProfils);
    return contenu ? lire_profils_depuis(*contenu) : ProfilsGroupe{};
}

QByteArray octets_profils(const ProfilsGroupe &g)
{
    // The group line is always written, even when voix is "oui", which is its default.
    QString t = kGroupe + QStringLiteral(" voix=") + nom_de(kOuiNon, g.voix_groupe) + kCrLf;
    for (int k = 0; k < kElevesProfils; ++k) {
        // Empty slots and default profiles are left out, so reading the bytes back gives the same
        // ProfilsGroupe.
        if (const auto &p = g.eleves[size_t(k)]; p && !p->par_defaut())
            t += ligne_profil(k, *p) + kCrLf;
    }
    return toCp1252(t);
}

QString fichier_profils(const EtatPartage &etat, int num)
{
    // The group's folder, then "GROUPE", deux_chiffres(num) and ".LEC".
    return etat.chemin_groupes + QStringLiteral("GROUPE") + deux_chiffres(num) + QStringLiteral(".LEC");
}

namespace {

bool rien_a_garder(const ProfilsGroupe &g)
{
    // True only for the default group: voix on and no slot holding a profile.
    return g.voix_groupe && std::none_of(g.eleves.begin(), g.eleves.end(), [](const auto &p) { return p.has_value(); });
}

} // namespace

bool ecrire_profils(const QString &chemin, const ChangementsProfils &c, Echec *pourquoi)
{
    // Set when the callback declines to write because there is nothing to do; the call then still
    // reports success.
    bool inutile = false;
    const bool ecrit = modifier_fichier(
        chemin,
        [&](const std::optional<QByteArray> &avant) -> std::optional<QByteArray> {
            // The file is read again inside the callback, so slots not flagged in `changes`,
            // perhaps changed meanwhile on another computer, keep what the file holds now.
            ProfilsGroupe g = avant ? lire_profils_depuis(*avant) : ProfilsGroupe{};
            for (size_t k = 0; k < c.changes.size(); ++k) {
                // A flagged slot takes the new value, or is emptied when that value is absent or
                // equal to the default.
                if (c.changes[k])
                    g.eleves[k] = c.valeurs.eleves[k] && !c.valeurs.eleves[k]->par_defaut() ? c.valeurs.eleves[k]
                                                                                            : std::nullopt;
            }
            if (c.voix_groupe_change)
                g.voix_groupe = c.valeurs.voix_groupe;
            // Only a file that does not exist yet is spared; an existing file is rewritten even
            // when it ends up holding just the group line.
            if (!avant && rien_a_garder(g)) {
                inutile = true;
                return std::nullopt;
            }
            return octets_profils(g);
        },
        pourquoi);
    // Writing nothing here is not a failure, so any reason left in `pourquoi` is cleared.
    if (inutile && pourquoi)
        *pourquoi = Echec::Aucun;
    return ecrit || inutile;
}

bool retirer_profil(const QString &chemin, int eleve, Echec *pourquoi)
{
    // A slot out of range can hold no profile, so there is nothing to remove.
    if (eleve < 0 || eleve >= kElevesProfils)
        return true;
    bool inutile = false;
    const bool ecrit = modifier_fichier(
        chemin,
        [&](const std::optional<QByteArray> &avant) -> std::optional<QByteArray> {
            // A missing file or an empty slot needs no writing. The bytes are parsed a second time
            // below to build the group that is written.
            if (!avant || !lire_profils_depuis(*avant).eleves[size_t(eleve)]) {
                inutile = true;
                return std::nullopt;
            }
            ProfilsGroupe g = lire_profils_depuis(*avant);
            g.eleves[size_t(eleve)].reset();
            return octets_profils(g);
        },
        pourquoi);
    if (inutile && pourquoi)
        *pourquoi = Echec::Aucun;
    return ecrit || inutile;
}

std::optional<DebitLecture> lecture_permise(const ProfilsGroupe &g, int eleve)
{
    // The group's switch overrides every pupil's profile.
    if (!g.voix_groupe)
        return std::nullopt;
    // A pupil out of range or without a profile is read aloud at the normal rate.
    if (eleve < 0 || eleve >= kElevesProfils || !g.eleves[size_t(eleve)])
        return DebitLecture::Normal;
    const ProfilLecture &p = *g.eleves[size_t(eleve)];
    // A profile with voix off silences this pupil alone, whatever its rate.
    return p.voix ? std::optional(p.debit) : std::nullopt;
}

} // namespace velm

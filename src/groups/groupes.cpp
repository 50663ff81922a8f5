// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/groupes.h"

#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "groups/reglages.h"
#include "platform/fsnames.h"
#include "groups/liste_eleves.h"

namespace velm {

// Keeps only names whose seventh and eighth characters are digits, since the "?" wildcards also
// match letters; the number is read from those two, so GROUPE07.DAT gives 0 × 10 + 7 = 7 and
// GROUPEAB.DAT is skipped.
QList<Groupe> lister_groupes(const EtatPartage &etat)
{
    QList<Groupe> groupes;
    for (const QString &nom : listMatching(etat.chemin_groupes, u"GROUPE??.DAT")) {
        if (nom[6] >= u'0' && nom[6] <= u'9' && nom[7] >= u'0' && nom[7] <= u'9')
            groupes.append({nom, valeur_chiffre(nom[6]) * 10 + valeur_chiffre(nom[7])});
    }
    return groupes;
}

GroupeLu lire_groupe(const EtatPartage &etat, const Groupe &groupe)
{
    // The roster is read from the file name as found on disk, while the settings file is found
    // from the group's number.
    return {lire_liste_eleves(etat.chemin_groupes + groupe.fichier),
            lire_parametres_groupe(fichier_parametres(etat, groupe.numero))};
}

QString fichier_liste_eleves(const EtatPartage &etat, int num)
{
    return etat.chemin_groupes + QStringLiteral("GROUPE") + deux_chiffres(num) + QStringLiteral(".DAT");
}

// Walks the groups expecting ascending numbers and stops at the first gap: with 0, 1 and 3 it
// returns 2; with no groups, 0; with 0 to 99 all present, 100 is not below kGroupesMax, so -1.
int premier_numero_libre(const QList<Groupe> &groupes)
{
    int precedent = -1;
    for (const Groupe &g : groupes) {
        if (g.numero > precedent + 1)
            break;
        precedent = g.numero;
    }
    return precedent + 1 < kGroupesMax ? precedent + 1 : -1;
}

QStringList ListeGroupes::noms(const EtatPartage &etat) const
{
    QStringList noms;
    for (qsizetype i = 0; i < groupes.size(); ++i) {
        // The settings list runs parallel to the groups, one entry per group as lire_liste_groupes
        // appends them; group 4 with unreadable settings or a blank name shows caption 110
        // followed by 5.
        const std::optional<ParametresGroupe> &p = parametres[i];
        if (p && !sans_espaces(p->nom).isEmpty())
            noms.append(p->nom);
        else
            noms.append(etat.libelle(110) + u' ' + QString::number(groupes[i].numero + 1));
    }
    return noms;
}

ListeGroupes lire_liste_groupes(const EtatPartage &etat)
{
    ListeGroupes l{lister_groupes(etat), {}};
    for (const Groupe &g : std::as_const(l.groupes))
        l.parametres.append(lire_parametres_groupe(fichier_parametres(etat, g.numero)));
    return l;
}

bool creer_groupe(const EtatPartage &etat, int num)
{
    // Group 00's sample roster is one whole file or none: never a blank class
    // that a later start would not fill again.
    const QString chemin = fichier_liste_eleves(etat, num);
    return num == 0 ? remplacer_fichier(chemin, liste_exemple(etat)) : creer_liste_eleves(chemin);
}

} // namespace velm

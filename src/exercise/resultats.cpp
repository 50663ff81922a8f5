#include "exercise/resultats.h"

#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "platform/codepage.h"

namespace velm {

QString ligne_resultat(const QStringList &champs)
{
    const auto champ = [&champs](int i) { return i < champs.size() ? champs[i] : QString(); };
    QString ligne = cadrer_gauche(champ(0), 8) + u'|' + cadrer_gauche(champ(2), 45) + u'|';
    for (int i = 3; i <= 7; ++i)
        ligne += cadrer_droite(champ(i), 4) + u'|';
    return ligne;
}

QString entree_journal(const EtatPartage &etat, const QString &nom, const QString &ligne)
{
    const QString &fin = etat.saut_ligne;
    return QStringLiteral(R"(\viewkind4\uc1\pard\f0\fs24 VELM : )") + etat.libelle(800) + QStringLiteral(" - ")
           + proteger_rtf(etat.nom_groupe) + QStringLiteral(" - ") + ligne.left(8) + QStringLiteral(R"( - \b )")
           + proteger_rtf(nom) + QStringLiteral(R"( \b0\par)") + fin
           + QStringLiteral(R"(\pard\par\f1\fs18 )") + etat.libelle(830).mid(9) + QStringLiteral(R"(\par)") + fin
           + proteger_rtf(ligne.mid(9)) + QStringLiteral(R"(\par)") + fin
           + QString(80, QChar(0x2014)) + QStringLiteral(R"(\par)") + fin;
}

bool noter_journal(const EtatPartage &etat, const QString &nom, const QString &ligne)
{
    if (etat.option_journal == 0)
        return true;
    const QString journal = etat.chemin_bilan + QStringLiteral("BILAN.RTF");
    const QByteArray entree = toCp1252(entree_journal(etat, nom, ligne));
    if (fichier_existe(journal))
        return ajouter_au_fichier(journal, entree);
    return remplacer_fichier(journal, toCp1252(prologue_rtf() + etat.saut_ligne) + entree);
}

Enregistrement enregistrer_resultat(const EtatPartage &etat, const QString &ligne)
{
    Enregistrement e;
    e.fichier_resultats =
        ajouter_au_fichier(etat.chemin_bilan + etat.fichier_resultats, toCp1252(ligne + etat.saut_ligne));
    e.journal = noter_journal(etat, etat.nom_eleve, ligne);
    return e;
}

} // namespace velm

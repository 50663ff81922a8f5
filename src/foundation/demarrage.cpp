#include "foundation/demarrage.h"

#include "foundation/c_fic.h"

#include <QDir>

namespace velm {
namespace {

// Makes the folder when no file can be created in it; true when one can.
bool assurer_dossier(const QString &dossier)
{
    if (dossier_accessible(dossier))
        return true;
    QDir().mkpath(dossier);
    return dossier_accessible(dossier);
}

} // namespace

EchecDemarrage preparer_demarrage(EtatPartage &etat, const QString &dossier_programme)
{
    etat.saut_ligne = QStringLiteral("\r\n");
    etat.chemin_appli = QDir::fromNativeSeparators(dossier_programme);
    if (!etat.chemin_appli.endsWith(u'/'))
        etat.chemin_appli += u'/';
    etat.chemin_ressources = etat.chemin_appli + QStringLiteral("ressourc/");

    etat.libelles.charger_libelles(etat.chemin_ressources + QStringLiteral("VELM.TXT"));
    etat.libelles.charger_libelles(etat.chemin_ressources + QStringLiteral("MIV") + QStringLiteral(".TXT"));
    const QString ini = etat.chemin_ressources + QStringLiteral("velm.ini");
    etat.mot_passe_maitre = lire_reglage(ini, u"master_password");
    // "1.5" or "1,5"; anything else leaves the choice to the screen.
    const double echelle = lire_reglage(ini, u"scale").replace(u',', u'.').toDouble();
    etat.echelle = echelle >= 0.25 && echelle <= 8 ? echelle : 0;

    const QString groupes = dossier_parent(etat.chemin_appli) + QStringLiteral("_groupes");
    if (!assurer_dossier(groupes))
        return EchecDemarrage::DossierGroupes;
    etat.chemin_groupes = groupes + u'/';

    const QString bilan = etat.chemin_appli + QStringLiteral("_bilan");
    if (!assurer_dossier(bilan))
        return EchecDemarrage::DossierBilan;
    etat.chemin_bilan = bilan + u'/';
    return EchecDemarrage::Aucun;
}

} // namespace velm

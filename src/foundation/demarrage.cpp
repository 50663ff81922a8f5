// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/demarrage.h"

#include "foundation/c_fic.h"
#include "platform/sharing.h"

#include <QDir>

namespace velm {
namespace {

// Makes the folder when no file can be created in it; true when one can.
bool assurer_dossier(const QString &dossier)
{
    // Success is judged by the second probe, not by makeSharedFolder, so a folder that exists but
    // refuses new files still fails.
    if (dossier_accessible(dossier))
        return true;
    makeSharedFolder(dossier);
    return dossier_accessible(dossier);
}

} // namespace

QString choisir_langue(QStringView reglage, const QStringList &locales, const QStringList &disponibles)
{
    // The setting wins when not blank; otherwise the first non-blank of LC_ALL, LC_MESSAGES and
    // LANG, in that order.
    QStringView choix = reglage.trimmed();
    for (qsizetype i = 0; choix.isEmpty() && i < locales.size(); ++i)
        choix = QStringView(locales[i]).trimmed();
    // "en_GB.UTF-8@euro": the language is what comes before the territory.
    for (qsizetype i = 0; i < choix.size(); ++i)
        if (choix[i] == u'_' || choix[i] == u'.' || choix[i] == u'@' || choix[i] == u'-') {
            choix.truncate(i);
            break;
        }
    // The cut stops at the first of _ . @ -, so "pt-BR" gives "pt" and "C" stays "C". The match
    // ignores case and returns the folder's own spelling.
    for (const QString &langue : disponibles)
        if (!choix.isEmpty() && langue.compare(choix, Qt::CaseInsensitive) == 0)
            return langue;
    // An empty choice or an unknown code falls to French, whose catalogues need no subfolder.
    return QStringLiteral("fr");
}

QStringList langues_disponibles(const QString &chemin_ressources)
{
    QStringList langues;
    // Subfolders come in name order; one counts only if its VELM.TXT can be read.
    // chemin_ressources must end with "/".
    for (const QString &d : QDir(chemin_ressources).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (fichier_existe(chemin_ressources + d + QStringLiteral("/VELM.TXT")))
            langues << d;
    return langues;
}

QString langue_installation(const QString &chemin_ressources, const Reglages &reglages)
{
    return choisir_langue(reglages.valeur(u"language"),
                          {qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
                           qEnvironmentVariable("LANG")},
                          langues_disponibles(chemin_ressources));
}

void charger_catalogue(Catalogue &catalogue, const QString &chemin_ressources, const QString &langue)
{
    // French loads from the resource folder itself, any other code from its subfolder.
    const QString dossier = langue == u"fr" ? chemin_ressources : chemin_ressources + langue + u'/';
    catalogue.charger_libelles(dossier + QStringLiteral("VELM.TXT"));
    catalogue.charger_libelles(dossier + QStringLiteral("MIV.TXT"));
}

void lire_installation(EtatPartage &etat, const QString &dossier_programme)
{
    // Native separators become "/" and one final "/" is ensured, so every path below is plain
    // concatenation.
    etat.chemin_appli = QDir::fromNativeSeparators(dossier_programme);
    if (!etat.chemin_appli.endsWith(u'/'))
        etat.chemin_appli += u'/';
    etat.chemin_ressources = etat.chemin_appli + QStringLiteral("ressourc/");

    const Reglages reglages(etat.chemin_ressources + QStringLiteral("velm.ini"));
    etat.mot_passe_maitre = lire_mot_passe_maitre(reglages);
    etat.langue = langue_installation(etat.chemin_ressources, reglages);
    // The French catalogue is always loaded for libelle_fichier, whatever the language; for French
    // the window catalogue is a copy of it.
    charger_catalogue(etat.libelles_fichiers, etat.chemin_ressources, QStringLiteral("fr"));
    if (etat.langue == u"fr")
        etat.libelles = etat.libelles_fichiers;
    else {
        charger_catalogue(etat.libelles, etat.chemin_ressources, etat.langue);
        // A caption the translation lacks (a file cut short, a line lost)
        // shows in French rather than as a blank control.
        etat.libelles.completer_par(etat.libelles_fichiers);
    }
    // "1.5" or "1,5"; anything else leaves the choice to the screen.
    const double echelle =
        reglages.valeur(u"scale").replace(u',', u'.').toDouble();
    // e.g. "1,5" reads 1.5 and is kept; "abc" reads 0 and "10" is out of range, both giving 0, the
    // screen's own scale.
    etat.echelle = echelle >= 0.25 && echelle <= 8 ? echelle : 0;
}

DossiersDonnees assurer_dossiers(const QString &chemin_appli)
{
    // The groups folder sits in the application folder's parent. It is checked first, and its
    // failure returns before the results folder is tried.
    const QString groupes = dossier_parent(chemin_appli) + QStringLiteral("_groupes");
    if (!assurer_dossier(groupes))
        return {EchecDemarrage::DossierGroupes, {}, {}};
    const QString bilan = chemin_appli + QStringLiteral("_bilan");
    if (!assurer_dossier(bilan))
        return {EchecDemarrage::DossierBilan, {}, {}};
    // Only success carries paths, each given its final "/"; a failure carries empty ones.
    return {EchecDemarrage::Aucun, groupes + u'/', bilan + u'/'};
}

bool prendre_dossiers(EtatPartage &etat, const DossiersDonnees &dossiers)
{
    if (dossiers.echec != EchecDemarrage::Aucun)
        return false;
    etat.chemin_groupes = dossiers.groupes;
    etat.chemin_bilan = dossiers.bilan;
    return true;
}

EchecDemarrage preparer_demarrage(EtatPartage &etat, const QString &dossier_programme)
{
    lire_installation(etat, dossier_programme);
    const DossiersDonnees dossiers = assurer_dossiers(etat.chemin_appli);
    // The failure is returned as is. On failure etat keeps what lire_installation read, and only
    // the two data folder paths stay unset.
    prendre_dossiers(etat, dossiers);
    return dossiers.echec;
}

} // namespace velm

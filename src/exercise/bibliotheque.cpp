// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/bibliotheque.h"

#include "exercise/exercice.h"
#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "platform/fsnames.h"

#include <QFileInfo>

namespace velm {
// The application path is joined with no separator added, so it must end with one for the result
// to lie inside that folder.
QString dossier_bibliotheque(const EtatPartage &etat)
{
    return etat.chemin_appli + QStringLiteral("bibliotheque");
}

// Every entry is listed, and only those that are folders are kept, in the order listMatching
// gives.
QStringList niveaux_bibliotheque(const QString &bibliotheque)
{
    QStringList niveaux;
    for (const QString &nom : listMatching(bibliotheque, u"*", Entries::All))
        if (QFileInfo(bibliotheque + u'/' + nom).isDir())
            niveaux.append(nom);
    return niveaux;
}

// The whole source is read with kBorneGrand as its bound. The source's own file name is the name
// proposed, and ecrire_exercice_nouveau decides the name actually written.
std::optional<QString> copier_exercice(const QString &source, const QString &dossier, QStringView extension,
                                       QRandomGenerator &hasard)
{
    const std::optional<QByteArray> octets = lire_donnees(source, kBorneGrand);
    if (!octets)
        return std::nullopt;
    return ecrire_exercice_nouveau(dossier, nom_de_fichier(source), extension, hasard, *octets);
}

} // namespace velm

// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/bibliotheque.h"

#include "exercise/exercice.h"
#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "platform/fsnames.h"

#include <QFileInfo>

namespace velm {
namespace {

// Any entry under the name, even one that cannot be read, or a dangling link.
bool nom_pris(const QString &chemin)
{
    const QFileInfo info(resolveCase(chemin));
    return info.exists() || info.isSymLink();
}

} // namespace

QString dossier_bibliotheque(const EtatPartage &etat)
{
    return etat.chemin_appli + QStringLiteral("bibliotheque");
}

QStringList niveaux_bibliotheque(const QString &bibliotheque)
{
    QStringList niveaux;
    for (const QString &nom : listMatching(bibliotheque, u"*", Entries::All))
        if (QFileInfo(bibliotheque + u'/' + nom).isDir())
            niveaux.append(nom);
    return niveaux;
}

std::optional<QString> copier_exercice(const QString &source, const QString &dossier, QStringView extension,
                                       QRandomGenerator &hasard)
{
    const std::optional<QByteArray> octets = lire_donnees(source, kBorneGrand);
    if (!octets)
        return std::nullopt;
    QString nom = nom_de_fichier(source);
    for (;;) {
        if (!nom_pris(dossier + u'/' + nom)) {
            // Under the lock the name is looked at again: another computer
            // sharing the folder may have just taken it.
            bool pris = false;
            const auto seulement_si_absent = [&](const std::optional<QByteArray> &ancien) -> std::optional<QByteArray> {
                pris = ancien.has_value();
                return pris ? std::nullopt : octets;
            };
            if (modifier_fichier(dossier + u'/' + nom, seulement_si_absent))
                return nom;
            if (!pris)
                return std::nullopt;
        }
        nom = nom_exercice_libre(dossier, extension, hasard);
    }
}

} // namespace velm

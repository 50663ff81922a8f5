#include "foundation/etat_partage.h"

#include "platform/codepage.h"
#include "platform/lines.h"

namespace velm {

QString lire_reglage(const QString &fichier, QStringView cle)
{
    const std::optional<QByteArray> contenu = readWholeFile(fichier);
    if (!contenu)
        return {};
    for (const QString &ligne : decodeLines(*contenu)) {
        const qsizetype egal = ligne.indexOf(u'=');
        if (egal > 0 && QStringView(ligne).left(egal).trimmed().compare(cle, Qt::CaseInsensitive) == 0)
            return ligne.mid(egal + 1).trimmed();
    }
    return {};
}

} // namespace velm

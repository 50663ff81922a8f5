#include "foundation/c_fic_ui.h"

#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/messages.h"
#include "platform/fsnames.h"
#include "platform/opener.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace velm {

bool selection_presente(const QAbstractItemView &liste)
{
    const QItemSelectionModel *selection = liste.selectionModel();
    return selection && selection->hasSelection();
}

void ouvrir_document(const EtatPartage &etat, const QString &chemin, QWidget *parent)
{
    if (!fichier_existe(chemin))
        return;
    if (!openUrl(QUrl::fromLocalFile(resolveCase(chemin))))
        message(parent, etat.libelle(587), QStringLiteral("VELM"), Icone::Erreur);
}

} // namespace velm

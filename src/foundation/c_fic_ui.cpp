// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/c_fic_ui.h"

#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/messages.h"
#include "platform/fsnames.h"
#include "platform/lines.h"
#include "platform/opener.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>

namespace velm {

QString texte_echec(const EtatPartage &etat, const QString &chemin, Echec pourquoi)
{
    // Lien and PasUnFichier put the whole native path into one argument. Every other reason, Aucun
    // included, splits the path into a file name and a folder for the two arguments of caption
    // 970.
    const QFileInfo f(chemin);
    switch (pourquoi) {
    case Echec::Lien:
        return etat.libelle(985).arg(QDir::toNativeSeparators(f.absoluteFilePath()));
    case Echec::PasUnFichier:
        return etat.libelle(986).arg(QDir::toNativeSeparators(f.absoluteFilePath()));
    default:
        return etat.libelle(970).arg(f.fileName(), QDir::toNativeSeparators(f.absolutePath()));
    }
}

bool selection_presente(const QAbstractItemView &liste)
{
    const QItemSelectionModel *selection = liste.selectionModel();
    return selection && selection->hasSelection();
}

void ouvrir_document(const EtatPartage &etat, const QString &chemin, QWidget *parent)
{
    // A file that cannot be opened for reading is skipped without a word, so only a failure to
    // start the associated program is reported.
    if (!fichier_existe(chemin))
        return;
    if (!openUrl(QUrl::fromLocalFile(resolveCase(chemin))))
        message(parent, etat.libelle(587), QStringLiteral("VELM"), Icone::Erreur);
}

void signaler_non_enregistres(const EtatPartage &etat, QWidget *parent, const QStringList &chemins,
                              const QString &titre, Echec pourquoi)
{
    QStringList lignes;
    // Every path gets the same reason, and the lines are joined with CR LF into a single box.
    for (const QString &chemin : chemins)
        lignes << texte_echec(etat, chemin, pourquoi);
    message(parent, lignes.join(kCrLf), titre, Icone::Avertissement);
}

bool ouvrir_rapport(const EtatPartage &etat, const QString &nom, const QByteArray &octets, QWidget *parent,
                    const QString &titre)
{
    const QString dossier = dossier_temp();
    const QString chemin = dossier + nom;
    // The || stops on an empty folder before anything is written, so a bare name is never written
    // relative to the working folder.
    if (dossier.isEmpty() || !remplacer_fichier(chemin, octets)) {
        message(parent, etat.libelle(920), titre, Icone::Avertissement);
        return false;
    }
    // The name written, which an older report may have given another case.
    ouvrir_document(etat, resolveCase(chemin), parent);
    // True once written, even if opening failed, because ouvrir_document reports that failure
    // itself.
    return true;
}

} // namespace velm

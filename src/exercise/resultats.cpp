#include "exercise/resultats.h"

#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/global.h"
#include "platform/codepage.h"
#include "platform/fsnames.h"
#include "platform/lines.h"

namespace velm {
namespace {

// How every journal section begins: the program, its title and the group.
QString tete_journal(const EtatPartage &etat)
{
    return QStringLiteral(R"(\viewkind4\uc1\pard\f0\fs24 VELM : )") + etat.libelle_fichier(800) + QStringLiteral(" - ")
           + proteger_rtf(etat.nom_groupe);
}

// What a new journal begins with.
QByteArray entete_journal(const EtatPartage &etat)
{
    return toCp1252(prologue_rtf() + etat.saut_ligne);
}

} // namespace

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
    return tete_journal(etat) + QStringLiteral(" - ") + ligne.left(8) + QStringLiteral(R"( - \b )")
           + proteger_rtf(nom) + QStringLiteral(R"( \b0\par)") + fin
           + QStringLiteral(R"(\pard\par\f1\fs18 )") + etat.libelle_fichier(830).mid(9) + QStringLiteral(R"(\par)") + fin
           + proteger_rtf(ligne.mid(9)) + QStringLiteral(R"(\par)") + fin
           + QString(80, QChar(0x2014)) + QStringLiteral(R"(\par)") + fin;
}

Ecriture noter_journal(const EtatPartage &etat, const QString &nom, const QString &ligne)
{
    if (etat.option_journal == 0)
        return Ecriture::Ecrite;
    return ecrire_ou_garder(chemin_journal(etat), entete_journal(etat), toCp1252(entree_journal(etat, nom, ligne)));
}

QString fichier_resultats_eleve(const EtatPartage &etat, int groupe, int eleve)
{
    return etat.libelle_fichier(802) + u'_' + deux_chiffres(groupe) + deux_chiffres(eleve) + QStringLiteral(".DAT");
}

QString motif_resultats_eleve(int groupe, int eleve)
{
    return QStringLiteral("????") + deux_chiffres(groupe) + deux_chiffres(eleve) + QStringLiteral(".DAT");
}

QString chemin_journal(const EtatPartage &etat)
{
    return resolveCase(etat.chemin_bilan + QStringLiteral("BILAN.RTF"));
}

bool ajouter_au_journal(const EtatPartage &etat, const QString &texte)
{
    return ajouter_ou_creer(chemin_journal(etat), entete_journal(etat), toCp1252(texte));
}

QString section_journal(const EtatPartage &etat, const QString &nom, const QStringList &lignes)
{
    const QString &fin = etat.saut_ligne;
    const QString par = QStringLiteral(R"(\par)");
    const QString entete = etat.libelle_fichier(830);
    QString t = tete_journal(etat) + QStringLiteral(R"( - \b )") + proteger_rtf(nom) + QStringLiteral(R"(\b0\par)") + fin;
    t += QStringLiteral(R"(\pard\par\f1\fs18)") + entete + par + fin;
    t += QString(entete.size(), u'-') + par + fin;
    for (const QString &l : lignes)
        t += proteger_rtf(l) + par + fin;
    t += QString(entete.size(), QChar(0x2014)) + par + fin;
    return t;
}

std::optional<QString> copier_journal(const EtatPartage &etat)
{
    const std::optional<QByteArray> journal = readWholeFile(chemin_journal(etat));
    const QString dossier = dossier_temp();
    if (!journal || dossier.isEmpty())
        return std::nullopt;
    const QString copie = dossier + QStringLiteral("VELM_sortie.rtf");
    if (!remplacer_fichier(copie, *journal + "}\r\n"))
        return std::nullopt;
    return copie;
}

Enregistrement enregistrer_resultat(const EtatPartage &etat, const QString &ligne)
{
    Enregistrement e;
    e.fichier_resultats =
        ecrire_ou_garder(etat.chemin_bilan + etat.fichier_resultats, {}, toCp1252(ligne + etat.saut_ligne));
    e.journal = noter_journal(etat, etat.nom_eleve, ligne);
    return e;
}

} // namespace velm

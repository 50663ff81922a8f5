// SPDX-License-Identifier: GPL-3.0-or-later
// A pupil's sign-in on a folder of 2,000 exercises kept on a network share
// (sshfs on loopback, mounted by the caller at VELM_PARTAGE_A) against the
// same on a local folder, in one run: the second click on a name up to the
// exercise list window shown. Without a list file the folder is listed and
// the titles read before are shown (read again behind the window); the first
// sign-in right after start reads every title, unless choosing the class a
// moment before has read them ahead. With the group's list file naming all
// 2,000, the list is checked against the folder. Each file-system call is a
// round trip on the share: `strace -c -f` over one case counts them.
#include "commun/appli.h"
#include "connexion.h"
#include "exercices.h"
#include "groups/reglages.h"
#include "ratio.h"
#include "signin/case_nom.h"
#include "signin/choix_elv.h"
#include "groups/groupes.h"
#include "groups/liste_eleves.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <memory>

namespace {

constexpr int kExercices = 2000;

// The application folder made inside `racine` (the system's temporary
// folder when empty).
struct Donnees {
    std::unique_ptr<AppliTemporaire> appli;
    explicit Donnees(const QString &racine)
    {
        const QByteArray avant = qgetenv("TMPDIR");
        if (!racine.isEmpty())
            qputenv("TMPDIR", racine.toLocal8Bit());
        appli = std::make_unique<AppliTemporaire>();
        qputenv("TMPDIR", avant);
        velm_bench::ecrire_exercices(appli->etat, kExercices, [](int i) {
            return QByteArrayLiteral("Exercice num\xe9ro ") + QByteArray::number(i);
        });
        velm::ecrire_parametres_groupe(appli->etat, 1, {QStringLiteral("CM2"), true, QStringLiteral("x"), false});
        velm::creer_groupe(appli->etat, 0);
        velm::creer_groupe(appli->etat, 1);
        velm::ecrire_fiche(velm::fichier_liste_eleves(appli->etat, 1), 1, u"Hugo", u"");
        // The folder as a class finds it, written a while before: the title
        // of a file written in the last seconds is read again at each
        // sign-in, since a change within its time's resolution would look
        // alike.
        QThread::sleep(4);
    }
};


Donnees &locales()
{
    static Donnees d({});
    return d;
}

Donnees &partagees()
{
    static Donnees d(qEnvironmentVariable("VELM_PARTAGE_A"));
    return d;
}

// Signs in with group 1's list file naming every exercise, then removes it.
void avec_liste(benchmark::State &state, velm::EtatPartage &etat)
{
    if (!velm::ecrire_liste_exercices(etat, 1, {}, velm::lignes(velm::lister_entrees(etat))))
        qFatal("cannot write the exercise list file");
    velm_bench::mesurer_connexion(state, etat);
    QFile::remove(velm::fichier_liste_exercices(etat, 1));
}

void ConnexionLocale(benchmark::State &state)
{
    velm_bench::mesurer_connexion(state, locales().appli->etat);
}

void ConnexionPartage(benchmark::State &state)
{
    velm_bench::mesurer_connexion(state, partagees().appli->etat);
}

void PremiereConnexionLocale(benchmark::State &state)
{
    velm_bench::mesurer_connexion(state, locales().appli->etat, velm_bench::Titres::Oublies);
}

void PremiereConnexionPartage(benchmark::State &state)
{
    velm_bench::mesurer_connexion(state, partagees().appli->etat, velm_bench::Titres::Oublies);
}

void LusEnAvanceLocale(benchmark::State &state)
{
    velm_bench::mesurer_connexion(state, locales().appli->etat, velm_bench::Titres::LusEnAvance);
}

void LusEnAvancePartage(benchmark::State &state)
{
    velm_bench::mesurer_connexion(state, partagees().appli->etat, velm_bench::Titres::LusEnAvance);
}

void ConnexionListeLocale(benchmark::State &state)
{
    avec_liste(state, locales().appli->etat);
}

void ConnexionListePartage(benchmark::State &state)
{
    avec_liste(state, partagees().appli->etat);
}

BENCHMARK(ConnexionLocale)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(ConnexionPartage)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(PremiereConnexionLocale)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(PremiereConnexionPartage)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(LusEnAvanceLocale)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);
BENCHMARK(LusEnAvancePartage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);
BENCHMARK(ConnexionListeLocale)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(ConnexionListePartage)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("VELM_PARTAGE_A")) {
        std::fprintf(stderr, "bench_partage: mount a share and name it in VELM_PARTAGE_A\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return velm_bench::run(argc, argv,
                           {{"ConnexionPartage", "ConnexionLocale", "<= 3x", 3},
                            {"PremiereConnexionPartage", "PremiereConnexionLocale", "report", 0},
                            {"LusEnAvancePartage", "LusEnAvanceLocale", "<= 3x", 3},
                            {"ConnexionListePartage", "ConnexionListeLocale", "<= 3x", 3}});
}

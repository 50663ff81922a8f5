// SPDX-License-Identifier: GPL-3.0-or-later
// Gaps by word class on a 5,000-word French text, offscreen: the dialog
// opened, the class mode with verbs chosen, the preview painted, against
// the dictionary's analyses of the same words alone.
#include "commun/appli.h"
#include "editor/faire_trous.h"
#include "editor/trouer.h"
#include "platform/memory.h"
#include "platform/spelling.h"
#include "peinture.h"
#include "ratio.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRadioButton>


namespace {

// Three fables, the words repeated as running text repeats them.
const char16_t kFables[] =
    u"Maître Corbeau, sur un arbre perché, tenait en son bec un fromage. Maître Renard, par l'odeur alléché, "
    u"lui tint à peu près ce langage : « Hé ! bonjour, Monsieur du Corbeau. Que vous êtes joli ! que vous me "
    u"semblez beau ! Sans mentir, si votre ramage se rapporte à votre plumage, vous êtes le Phénix des hôtes de "
    u"ces bois. » À ces mots le Corbeau ne se sent pas de joie ; et pour montrer sa belle voix, il ouvre un "
    u"large bec, laisse tomber sa proie. Le Renard s'en saisit, et dit : « Mon bon Monsieur, apprenez que tout "
    u"flatteur vit aux dépens de celui qui l'écoute : cette leçon vaut bien un fromage, sans doute. » Le "
    u"Corbeau, honteux et confus, jura, mais un peu tard, qu'on ne l'y prendrait plus.\n"
    u"La Cigale, ayant chanté tout l'été, se trouva fort dépourvue quand la bise fut venue : pas un seul petit "
    u"morceau de mouche ou de vermisseau. Elle alla crier famine chez la Fourmi sa voisine, la priant de lui "
    u"prêter quelque grain pour subsister jusqu'à la saison nouvelle. « Je vous paierai, lui dit-elle, avant "
    u"l'août, foi d'animal, intérêt et principal. » La Fourmi n'est pas prêteuse : c'est là son moindre "
    u"défaut. « Que faisiez-vous au temps chaud ? dit-elle à cette emprunteuse. — Nuit et jour à tout venant "
    u"je chantais, ne vous déplaise. — Vous chantiez ? j'en suis fort aise : eh bien ! dansez maintenant. »\n"
    u"La raison du plus fort est toujours la meilleure : nous l'allons montrer tout à l'heure. Un Agneau se "
    u"désaltérait dans le courant d'une onde pure. Un Loup survient à jeun, qui cherchait aventure, et que la "
    u"faim en ces lieux attirait. « Qui te rend si hardi de troubler mon breuvage ? dit cet animal plein de "
    u"rage : tu seras châtié de ta témérité. » « Sire, répond l'Agneau, que Votre Majesté ne se mette pas en "
    u"colère ; mais plutôt qu'elle considère que je me vas désaltérant dans le courant, plus de vingt pas "
    u"au-dessous d'elle ; et que par conséquent, en aucune façon, je ne puis troubler sa boisson. »\n";

// Holds a temporary application state, the fr_FR dictionary, the text, and its words as separate
// strings.
struct Donnees {
    AppliTemporaire appli;
    // The dictionary is opened before the constructor body runs. The body then stops the run if it
    // is missing.
    std::unique_ptr<velm::Dictionary> fr = velm::openDictionary(QStringLiteral("fr_FR"));
    QString texte;
    QStringList mots;
    Donnees()
    {
        if (!fr)
            qFatal("the French dictionary is not installed");
        const QString fables = QString::fromUtf16(kFables);
        // Each round adds the three fables again, then re-splits the whole grown text and rebuilds
        // mots. This keeps mots exactly the words of texte. It stops at the first count of 5000 or
        // more, so the list may run slightly past 5000.
        while (mots.size() < 5000) {
            texte += fables;
            const velm::Decoupage d = velm::decouper(texte);
            mots.clear();
            for (const velm::Mot &m : d.mots)
                mots << texte.mid(m.debut, m.longueur);
        }
    }
};

Donnees &donnees()
{
    static Donnees d;
    return d;
}

// Each iteration builds the dialog, switches to class mode and shows it. It then runs the event
// loop until the preview's viewport has painted once, so construction, analysis and the first
// paint are all timed.
void DialogueVerbes(benchmark::State &state)
{
    Donnees &d = donnees();
    for (auto _ : state) {
        velm::faire_trous f(d.appli.etat, d.texte, d.fr.get());
        f.mode_classes->setChecked(true); // verbs are ticked at first
        velm_bench::AttentePeinture a;
        // The filter goes on before show(), so the first paint cannot be missed.
        f.apercu->viewport()->installEventFilter(&a);
        f.show();
        // Handles events for at most 5 ms per pass and checks the flag again between passes.
        while (!a.peint)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The filter object is destroyed before the dialog, since it was declared after it.
        // Removing it here leaves the viewport with no filter that no longer exists.
        f.apercu->viewport()->removeEventFilter(&a);
    }
}

// Asks the dictionary for the analyses of every word, with no widget involved. Summing their
// counts keeps the calls from being optimized away.
void AnalysesSeules(benchmark::State &state)
{
    Donnees &d = donnees();
    for (auto _ : state) {
        qsizetype lectures = 0;
        for (const QString &m : d.mots)
            lectures += d.fr->analyses(m).size();
        benchmark::DoNotOptimize(lectures);
    }
}

BENCHMARK(DialogueVerbes)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(AnalysesSeules)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    // The platform must be chosen before QApplication is built, so no window reaches a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velm::keepFreedMemory(); // as the program does at start
    QApplication app(argc, argv);
    // Pairs the dialog with the bare analyses under a 1.5 limit, run in alternating order.
    return velm_bench::run(argc, argv, {{"DialogueVerbes", "AnalysesSeules", "<= 1.5x", 1.5}},
                           velm_bench::Ordre::Alterne);
}

#pragma once
// The prompts, the sound, the hourglass and the shadowed title shared by
// the windows.
#include <QString>

class QLabel;
class QWidget;

namespace velm {

struct EtatPartage;

// A yes/no question when the group has no teacher password; otherwise a
// password prompt that accepts the group's password or the master password,
// without regard to case. Reports nothing on a wrong answer.
bool confirmer(EtatPartage &etat, QWidget *parent, const QString &question);

// Plays a wave file and waits for its end, when the group's sound option is on.
void jouer_son(const EtatPartage &etat, const QString &chemin);

// The hourglass while a command works. Pending paints run when it appears
// and when it goes; clicks and keys wait, so no other command can start in
// the middle of this one.
class Sablier {
public:
    Sablier();
    ~Sablier();
    Sablier(const Sablier &) = delete;
    Sablier &operator=(const Sablier &) = delete;
};

// The program's title in white at (x, y) twips over its black shadow 60
// twips lower and to the right; etiquettes[0] is the shadow.
void titre_ombre(QWidget *support, const QString &texte, int x, int y, QLabel *etiquettes[2]);

} // namespace velm

#pragma once
// The prompts and the sound shared by the windows.
#include <QString>

class QWidget;

namespace velm {

struct EtatPartage;

// A yes/no question when the group has no teacher password; otherwise a
// password prompt that accepts the group's password or the master password,
// without regard to case. Reports nothing on a wrong answer.
bool confirmer(EtatPartage &etat, QWidget *parent, const QString &question);

// Plays a wave file and waits for its end, when the group's sound option is on.
void jouer_son(const EtatPartage &etat, const QString &chemin);

} // namespace velm

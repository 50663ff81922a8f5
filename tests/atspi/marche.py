#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds: walks every window of the running program
through AT-SPI, reaching each the way a blind user would, by the actions the
tree offers. Fails on an unnamed control, a window without a title, or a
label that acts like a button, an empty label; in the main window, on name
slots that share a name, a group list not named for what it chooses, or no
status line. Started by marche.sh once the program runs."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

# An action that opens a modal window answers only once it closes, as a
# click would: calls give up waiting after a second.
Atspi.set_timeout(1000, -1)

# Roles a user acts on: each needs a name that says what it is for.
INTERACTIFS = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU, pyatspi.ROLE_LINK, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_TABLE, pyatspi.ROLE_TABLE_CELL,
    pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE,
}
FENETRES = {pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_WINDOW}

fautes = []
vues = []


def actions(o):
    try:
        a = o.queryAction()
    except NotImplementedError:
        return []
    return [a.getName(i) for i in range(a.nActions)]


def descendants(o, profondeur=0):
    """The showing objects under o; a table's cells are sampled, not all read."""
    yield o
    if o.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST) and o.childCount > 60:
        enfants = [o.getChildAtIndex(i) for i in range(60)]
    else:
        enfants = list(o)
    for c in enfants:
        if c is not None and c.getState().contains(pyatspi.STATE_SHOWING):
            yield from descendants(c, profondeur + 1)


def verifier(fenetre):
    titre = fenetre.name
    vues.append(titre)
    if not titre.strip():
        fautes.append(f"a window without a title: [{fenetre.getRoleName()}]")
    n = 0
    for o in descendants(fenetre):
        n += 1
        role = o.getRole()
        ou = f"in \"{titre}\": [{o.getRoleName()}]"
        if role in INTERACTIFS and not o.name.strip():
            # A text box may take its name from its label.
            if not any(r.getRelationType() == pyatspi.RELATION_LABELLED_BY for r in o.getRelationSet()):
                fautes.append(f"{ou} without a name")
        if role == pyatspi.ROLE_LABEL and not o.name.strip():
            fautes.append(f"{ou} an empty label")
        if role == pyatspi.ROLE_LABEL and set(actions(o)) - {"SetFocus"}:
            fautes.append(f"{ou} \"{o.name}\" acts as a button but is read as a label")
    print(f"checked \"{titre}\": {n} objects", flush=True)


def principale_lisible(principale):
    """The 44 slots of the name grid (the selectable buttons) each named
    apart, the group list named "Groupe", the hint line a status bar."""
    objets = list(descendants(principale))
    cases = [o.name for o in objets
             if o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.getState().contains(pyatspi.STATE_SELECTABLE)]
    if len(cases) != 44:
        fautes.append(f"the name grid shows {len(cases)} slots, not 44")
    pareils = sorted({n for n in cases if cases.count(n) > 1})
    if pareils:
        fautes.append(f"name-grid slots share a name: {pareils}")
    listes = [o.name for o in objets if o.getRole() == pyatspi.ROLE_COMBO_BOX]
    if listes != ["Groupe"]:
        fautes.append(f"the group list is read as {listes}, not [\"Groupe\"]")
    if not any(o.getRole() == pyatspi.ROLE_STATUS_BAR for o in objets):
        fautes.append("the main window has no status line")


def appli():
    for _ in range(200):
        for a in pyatspi.Registry.getDesktop(0):
            if a is not None and a.name == "velm":
                return a
        time.sleep(0.05)
    sys.exit("velm never showed on the accessibility bus")


def fenetre(nom, role=None, delai=10.0):
    """The top-level window whose title starts with nom, once it shows."""
    fin = time.time() + delai
    while time.time() < fin:
        for w in appli():
            if w is not None and w.name.startswith(nom) and w.getState().contains(pyatspi.STATE_SHOWING) \
                    and (role is None or w.getRole() == role):
                return w
        time.sleep(0.05)
    sys.exit(f"no window \"{nom}\" came; showing: "
             f"{[(w.name, w.getRoleName()) for w in appli() if w is not None and w.getState().contains(pyatspi.STATE_SHOWING)]}")


def trouver(racine, role, nom=None):
    for o in descendants(racine):
        if o.getRole() == role and (nom is None or o.name.startswith(nom)):
            return o
    sys.exit(f"no {role} \"{nom}\" in \"{racine.name}\"")


def appuyer(o, action="Press"):
    a = o.queryAction()
    noms = [a.getName(i) for i in range(a.nActions)]
    if action not in noms:
        sys.exit(f"\"{o.name}\" offers {noms}, not {action}")
    try:
        a.doAction(noms.index(action))
    except GLib.GError:
        pass  # a modal window opened
    time.sleep(0.2)


def taper(o, texte):
    o.queryEditableText().setTextContents(texte)


def touches(*noms):
    """Keys as the user types them, to the window that has the focus."""
    subprocess.run(["xdotool", "key", "--delay", "50", *noms], check=True)
    time.sleep(0.3)


def menu_par_touche(*noms, delai=5.0):
    """The popup menu the keys open. Qt leaves popups out of the
    application's windows: a screen reader meets them by the focus that
    moves onto their first item, and so does this."""
    focus = []

    def ecoute(evenement):
        if evenement.detail1 and evenement.source is not None:
            focus.append(evenement.source)

    pyatspi.Registry.registerEventListener(ecoute, "object:state-changed:focused")
    try:
        touches(*noms)
        fin = time.time() + delai
        while time.time() < fin:
            while GLib.MainContext.default().iteration(False):
                pass
            for o in focus:
                if o.getRole() == pyatspi.ROLE_MENU_ITEM and o.parent is not None \
                        and o.parent.getRole() == pyatspi.ROLE_POPUP_MENU:
                    return o.parent
            time.sleep(0.05)
    finally:
        pyatspi.Registry.deregisterEventListener(ecoute, "object:state-changed:focused")
    sys.exit(f"no popup menu came after {noms}")


def confirme(principale, bouton):
    """Presses a teacher's button and answers Yes to its question."""
    appuyer(trouver(principale, pyatspi.ROLE_PUSH_BUTTON, bouton))
    question = fenetre("VELM", pyatspi.ROLE_ALERT)
    verifier(question)
    appuyer(trouver(question, pyatspi.ROLE_PUSH_BUTTON, "Oui"))


def premier_depart():
    # A first start asks whether to open the new group's settings.
    question = fenetre("VELM", pyatspi.ROLE_ALERT)
    verifier(question)
    appuyer(trouver(question, pyatspi.ROLE_PUSH_BUTTON, "Non"))
    accueil = fenetre("VELM - les exerciseurs", pyatspi.ROLE_DIALOG)
    verifier(accueil)
    appuyer(trouver(accueil, pyatspi.ROLE_PUSH_BUTTON, "Commencer"))


def eleve():
    principale = fenetre("VELM", pyatspi.ROLE_FRAME)
    verifier(principale)
    principale_lisible(principale)
    hugo = trouver(principale, pyatspi.ROLE_PUSH_BUTTON, "Hugo")
    appuyer(hugo)  # selects
    appuyer(hugo)  # signs in
    liste = fenetre("Exercices - Hugo")
    verifier(liste)
    touches("Down", "Return")  # browses, then starts
    exercice = fenetre("VELM", pyatspi.ROLE_DIALOG)
    verifier(exercice)
    trouver(exercice, pyatspi.ROLE_PUSH_BUTTON, "Écouter")  # read-aloud, named
    appuyer(trouver(exercice, pyatspi.ROLE_PUSH_BUTTON, "Abandonner"))
    verifier(exercice)  # the right words shown
    appuyer(trouver(exercice, pyatspi.ROLE_PUSH_BUTTON, "Quitter"))


def enseignant():
    principale = fenetre("VELM", pyatspi.ROLE_FRAME)
    confirme(principale, "Réglages")
    reglages = fenetre("Réglages du groupe")
    verifier(reglages)
    appuyer(trouver(reglages, pyatspi.ROLE_PUSH_BUTTON, "Nouveau"))
    editeur = fenetre("Éditeur")
    verifier(editeur)
    touches("ctrl+t")
    trous = fenetre("Faire des trous")
    verifier(trous)
    touches("Escape")
    editeur = fenetre("Éditeur")
    # The open dialog has no key of its own: reached through the menu bar.
    fichier = trouver(trouver(editeur, pyatspi.ROLE_MENU_BAR), pyatspi.ROLE_MENU_ITEM, "Fichier")
    appuyer(fichier, "ShowMenu")
    ouvrir = [o for o in fichier[0] if o.name.startswith("Ouvrir")]
    appuyer(ouvrir[0], actions(ouvrir[0])[0])
    ouvre = fenetre("Ouvrir un fichier")
    verifier(ouvre)
    appuyer(trouver(ouvre, pyatspi.ROLE_PUSH_BUTTON, "Bibliothèque"))
    verifier(fenetre("Bibliothèque d'exercices"))
    touches("Escape")
    fenetre("Ouvrir un fichier")
    touches("Escape")
    editeur = fenetre("Éditeur")
    # A misspelt word, then its menu at the caret, as the keyboard opens it.
    texte = trouver(editeur, pyatspi.ROLE_TEXT, "Tapez")
    appuyer(texte, "SetFocus")
    subprocess.run(["xdotool", "type", "--delay", "50", "le chat a mangxr"], check=True)
    time.sleep(1.0)  # the dictionary opens beside the window
    menu = menu_par_touche("Menu", "Down")
    verifier(menu)
    if not any(o.getRole() == pyatspi.ROLE_MENU_ITEM and o.name == "Ignorer" for o in descendants(menu)):
        fautes.append("the spelling menu offers no \"Ignorer\"")
    touches("Escape")
    touches("Escape")
    reglages = fenetre("Réglages du groupe")
    appuyer(trouver(reglages, pyatspi.ROLE_LIST_ITEM), "Toggle")  # one exercise for the worksheet
    appuyer(trouver(reglages, pyatspi.ROLE_PUSH_BUTTON, "Imprimer une fiche"))
    fiche = fenetre("Fiche à imprimer")
    verifier(fiche)
    touches("Escape")
    reglages = fenetre("Réglages du groupe")
    appuyer(trouver(reglages, pyatspi.ROLE_PUSH_BUTTON, "Exporter"))
    verifier(fenetre("Exporter"))
    touches("Escape")
    reglages = fenetre("Réglages du groupe")
    appuyer(trouver(reglages, pyatspi.ROLE_PUSH_BUTTON, "Profils de lecture"))
    verifier(fenetre("Profils de lecture"))
    touches("Escape")
    reglages = fenetre("Réglages du groupe")
    appuyer(trouver(reglages, pyatspi.ROLE_PUSH_BUTTON, "Enregistrer les réglages et fermer"))


def resultats():
    principale = fenetre("VELM", pyatspi.ROLE_FRAME)
    hugo = trouver(principale, pyatspi.ROLE_PUSH_BUTTON, "Hugo")
    appuyer(hugo)  # selects
    appuyer(hugo, "SetFocus")
    touches("Menu")  # his results, as a right click
    eleve = fenetre("Résultats")
    verifier(eleve)
    appuyer(trouver(eleve, pyatspi.ROLE_PUSH_BUTTON, "Fermer"))
    confirme(principale, "Résultats de la classe")
    classe = fenetre("Résultats de la classe")
    verifier(classe)
    appuyer(trouver(classe, pyatspi.ROLE_PUSH_BUTTON, "Progrès"))
    progres = fenetre("Progrès")
    verifier(progres)
    touches("Escape")
    touches("Escape")


def main():
    for nom, etapes in [("first start", premier_depart), ("pupil", eleve), ("teacher", enseignant),
                        ("results", resultats)]:
        print(f"-- {nom}", flush=True)
        etapes()
    print(f"windows walked: {len(vues)}")
    for f in fautes:
        print("FAULT", f)
    return 1 if fautes else 0


if __name__ == "__main__":
    sys.exit(main())

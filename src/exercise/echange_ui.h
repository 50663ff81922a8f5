// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exchange with other programs from the windows and from the command line:
// the export format dialog, the save dialogs, the writes through the save
// helper and the reports.
#include "exercise/echange.h"

#include <QDialog>

class QRadioButton;

namespace velm {

struct EtatPartage;

// The export format, Moodle XML at first.
class choix_export final : public QDialog {
    Q_OBJECT
public:
    explicit choix_export(const EtatPartage &etat, QWidget *parent = nullptr);
    FormatEchange format() const;

    QRadioButton *Option_moodle;
    QRadioButton *Option_h5p;
    QRadioButton *Option_texte;
};

// An exercise to export and the name of its file, which names its own
// exported file.
struct AExporter {
    QString fichier;
    ExerciceEdite exercice;
};

// Asks the format and where to write, writes, and says how many were
// written and which were skipped and why.
void exporter_exercices(EtatPartage &etat, const QList<AExporter> &exercices, QWidget *parent);

// Reads the file in that format, asks before turning characters into "?",
// writes the exercises into the exercise folder and shows the report. The
// files written.
QStringList importer_exercices(EtatPartage &etat, const QString &chemin, FormatEchange format, QWidget *parent);

// `velm --exporter ...` and `velm --importer ...`, the words after the
// command: reports and errors on standard error, the exit status back.
int commande_exporter(const QString &dossier_programme, const QStringList &arguments);
int commande_importer(const QString &dossier_programme, const QStringList &arguments);

} // namespace velm

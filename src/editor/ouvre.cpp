// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ouvre.h"

#include "editor/choix_bibliotheque.h"
#include "exercise/exercice.h"
#include "foundation/c_fic.h"
#include "foundation/etat_partage.h"
#include "foundation/global_ui.h"
#include "platform/fsnames.h"
#include "platform/palette.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

namespace velm {
namespace {

// Volumes of the system's own making, which hold no teacher's files.
bool volume_de_systeme(const QStorageInfo &v)
{
    // Compared with the volume's file system type as Qt reports it.
    static const QList<QByteArray> kTypes = {"proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "cgroup", "cgroup2",
                                       "securityfs", "pstore", "bpf", "tracefs", "debugfs", "mqueue",
                                       "hugetlbfs", "configfs", "fusectl", "autofs", "binfmt_misc", "efivarfs",
                                       "squashfs", "overlay", "nsfs", "ramfs", "rpc_pipefs"};
    const QString racine = v.rootPath();
    // Mount points under these roots are left out, but "/run/media" is kept.
    return kTypes.contains(v.fileSystemType()) || racine.startsWith(u"/proc")
           || racine.startsWith(u"/sys") || racine.startsWith(u"/dev") || racine.startsWith(u"/boot")
           || (racine.startsWith(u"/run") && !racine.startsWith(u"/run/media"));
}

} // namespace

// The import's row for the file's kind, in twips.
constexpr int kRangType = 420;

ouvre::ouvre(EtatPartage &etat, ModeOuvre mode, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ouvre"));
    setWindowTitle(etat.libelle(338));
    // Sizes and positions are given in twips and converted by twips() and twipsRect().
    setFixedSize(twips(4290), twips(4290));
    setBackgroundColor(this, bgrColor(0x00C0C0C0));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    // The text colour shared by the filter and the path label.
    const QColor marine = bgrColor(0x00800000);

    saisie_filtre = new QLineEdit(this);
    saisie_filtre->setObjectName(QStringLiteral("saisie_filtre"));
    saisie_filtre->setGeometry(twipsRect(180, 210, 1875, 315));
    saisie_filtre->setAccessibleName(etat.libelle(718));
    setTextColor(saisie_filtre, marine);

    liste_fichiers = new QListWidget(this);
    liste_fichiers->setObjectName(QStringLiteral("liste_fichiers"));
    liste_fichiers->setGeometry(twipsRect(180, 540, 1875, 2370));
    liste_fichiers->setAccessibleName(etat.libelle(716));

    Etiq_chemin = new QLabel(this);
    Etiq_chemin->setObjectName(QStringLiteral("Etiq_chemin"));
    Etiq_chemin->setGeometry(twipsRect(2160, 240, 1995, 255));
    Etiq_chemin->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setTextColor(Etiq_chemin, marine);

    liste_repertoires = new QListWidget(this);
    liste_repertoires->setObjectName(QStringLiteral("liste_répertoires"));
    liste_repertoires->setGeometry(twipsRect(2160, 540, 1935, 1830));
    liste_repertoires->setAccessibleName(etat.libelle(717));

    liste_lecteurs = new QComboBox(this);
    liste_lecteurs->setObjectName(QStringLiteral("liste_lecteurs"));
    liste_lecteurs->setGeometry(twipsRect(2160, 2400, 1935, 315));
    liste_lecteurs->setAccessibleName(etat.libelle(719));
    // The root, the home folder, then the volumes a user keeps files on:
    // USB keys, network shares, other disks.
    const auto ajouter_volume = [this](const QString &nom, const QString &racine) {
        // The item shows "name (root)" and keeps the root path as its data, which choisir_volume
        // reads back.
        liste_lecteurs->addItem(QStringLiteral("%1 (%2)").arg(nom, racine), racine);
    };
    // The root and the home folder always come first; the loop below skips the root so it is not
    // listed twice.
    ajouter_volume(QStringLiteral("/"), QStringLiteral("/"));
    ajouter_volume(QDir(QDir::homePath()).dirName(), QDir::homePath());
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (v.isValid() && v.isReady() && !v.isRoot() && !volume_de_systeme(v)
            && QFileInfo(v.rootPath()).isReadable())
            ajouter_volume(v.displayName(), v.rootPath());
    }

    Coche_convertir = new QCheckBox(etat.libelle(339), this);
    Coche_convertir->setObjectName(QStringLiteral("Coche_convertir"));
    Coche_convertir->setGeometry(twipsRect(2160, 2760, 1935, 285));
    Coche_convertir->setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setTextColor(Coche_convertir, QColor(255, 0, 0));

    btn_abandonner = new QPushButton(etat.libelle(11), this);
    btn_abandonner->setObjectName(QStringLiteral("btn_abandonner"));
    btn_abandonner->setGeometry(twipsRect(180, 3120, 1875, 435));
    // Not auto-default, so Enter reaches OK, the one default button, even while another button has
    // focus.
    btn_abandonner->setAutoDefault(false);
    btn_ok = new QPushButton(etat.libelle(10), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setGeometry(twipsRect(2160, 3120, 1935, 435));
    btn_ok->setDefault(true);

    // The library's exercises are copied into the exercise folder, which the
    // file list may be showing.
    btn_bibliotheque = new QPushButton(etat.libelle(700), this);
    btn_bibliotheque->setObjectName(QStringLiteral("btn_bibliothèque"));
    btn_bibliotheque->setGeometry(twipsRect(180, 3645, 3915, 435));
    btn_bibliotheque->setAutoDefault(false);
    // The lambda holds `etat` by reference, so the shared state must outlive this dialog. The file
    // list is refilled once the library dialog closes.
    connect(btn_bibliotheque, &QPushButton::clicked, this, [this, &etat] {
        choix_bibliotheque::montrer(etat, this);
        remplir_fichiers();
    });
    if (mode == ModeOuvre::Importer) {
        // One row more for the file's kind.
        setFixedSize(twips(4290), twips(4290 + kRangType));
        liste_types = new QComboBox(this);
        liste_types->setObjectName(QStringLiteral("liste_types"));
        // The kind list takes the row at y 3120 where the buttons stood.
        liste_types->setGeometry(twipsRect(180, 3120, 3915, 315));
        liste_types->setAccessibleName(etat.libelle(656));
        liste_types->setToolTip(etat.libelle(656));
        // Item 0 carries no format; the four items after it hold a FormatEchange as int data,
        // which valider reads back.
        liste_types->addItem(etat.libelle(657));
        // Each kind shows the files its programs write: Moodle exports GIFT
        // as .txt too.
        const QStringList motifs{etat.libelle(808), QStringLiteral("*.xml"), QStringLiteral("*.txt"),
                                 QStringLiteral("*.h5p"), QStringLiteral("*.txt")};
        // Items 1 to 4 line up with motifs 1 to 4: libellé 658 shows "*.xml", 659 and 661 show
        // "*.txt", 660 shows "*.h5p".
        for (const auto &[libelle, format] : {std::pair{658, FormatEchange::Moodle}, {659, FormatEchange::Gift},
                                              {660, FormatEchange::H5p}, {661, FormatEchange::Texte}})
            liste_types->addItem(etat.libelle(libelle), int(format));
        // DOS text is a matter of plain texts only.
        connect(liste_types, &QComboBox::currentIndexChanged, this, [this, motifs](int i) {
            // Only item 0 leaves the conversion box usable.
            Coche_convertir->setEnabled(i == 0);
            // Setting the filter text refills the file list through the textChanged connection
            // made below. An index out of range gives an empty filter.
            saisie_filtre->setText(motifs.value(i));
        });
        for (QPushButton *b : {btn_abandonner, btn_ok, btn_bibliotheque})
            b->move(b->x(), b->y() + twips(kRangType));
    }

    connect(saisie_filtre, &QLineEdit::textChanged, this, &ouvre::remplir_fichiers);
    connect(liste_repertoires, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { aller(item->data(Qt::UserRole).toString()); });
    connect(liste_lecteurs, &QComboBox::activated, this, &ouvre::choisir_volume);
    connect(liste_fichiers, &QListWidget::itemDoubleClicked, this, &ouvre::valider);
    connect(btn_ok, &QPushButton::clicked, this, &ouvre::valider);
    connect(btn_abandonner, &QPushButton::clicked, this, &ouvre::reject);

    const bool ouvrir = mode == ModeOuvre::Ouvrir;
    // Conversion starts checked in every mode except Ouvrir.
    Coche_convertir->setChecked(!ouvrir);
    const QString depart = ouvrir ? dossier_exercices(etat) : dossier_documents(etat);
    // Falls back to the working folder when the preferred one is unset, inaccessible or
    // unreadable.
    if (depart.isEmpty() || !dossier_accessible(depart) || !aller(depart))
        aller(QDir::currentPath());
    // Set after the connections, so it triggers a refill with the default filter.
    saisie_filtre->setText(etat.libelle(808));
    centrer_sur_ecran(this);
}

bool ouvre::aller(const QString &dossier)
{
    QDir d(dossier);
    if (!d.exists() || !d.isReadable())
        return false;
    // Stored as a clean absolute path, with "." and ".." resolved.
    dossier_ = QDir::cleanPath(d.absolutePath());
    // A long path keeps its end, the folder itself, in sight.
    Etiq_chemin->setText(
        Etiq_chemin->fontMetrics().elidedText(QDir::toNativeSeparators(dossier_), Qt::ElideLeft, Etiq_chemin->width()));
    Etiq_chemin->setToolTip(QDir::toNativeSeparators(dossier_));
    // A classic folder list: the path from the root, then the subfolders.
    liste_repertoires->clear();
    QStringList chemin;
    // Climbs with cdUp until the root, so the list runs from the root to the current folder. For
    // /srv/cours/exos the rows are "/", "srv", "cours", "exos", and row 3 is selected.
    for (QDir p(dossier_);; ) {
        chemin.prepend(p.absolutePath());
        if (!p.cdUp())
            break;
    }
    const auto ajouter = [this](const QString &texte, const QString &cible) {
        auto *item = new QListWidgetItem(texte, liste_repertoires);
        item->setData(Qt::UserRole, cible);
    };
    for (const QString &p : chemin)
        ajouter(p == u"/" ? p : QDir(p).dirName(), p);
    liste_repertoires->setCurrentRow(int(chemin.size()) - 1);
    // Subfolders are indented by two spaces and sorted by name, case aside, with no "." or "..".
    for (const QString &sous : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        ajouter(QStringLiteral("  ") + sous, d.filePath(sous));
    remplir_fichiers();
    return true;
}

void ouvre::remplir_fichiers()
{
    liste_fichiers->clear();
    // dossier_ stays empty until aller first succeeds; until then the list stays empty.
    if (!dossier_.isEmpty())
        liste_fichiers->addItems(listMatching(dossier_, saisie_filtre->text().trimmed()));
}

void ouvre::choisir_volume(int index)
{
    aller(liste_lecteurs->itemData(index).toString()); // an unreadable volume changes nothing
}

void ouvre::valider()
{
    const QListWidgetItem *choisi = liste_fichiers->currentItem();
    // With no file selected the dialog beeps and stays open.
    if (!choisi || !choisi->isSelected()) {
        QApplication::beep();
        return;
    }
    // The list shows names within dossier_, so the full path is rebuilt from the folder and the
    // row's text.
    choix_ = FichierChoisi{QDir(dossier_).absoluteFilePath(choisi->text()), Coche_convertir->isChecked(), {}};
    // liste_types is made only in import mode. Any kind but the first sets the format and turns
    // conversion off, as the disabled box shows.
    if (liste_types && liste_types->currentIndex() > 0) {
        choix_->format = FormatEchange(liste_types->currentData().toInt());
        choix_->convertir = false;
    }
    accept();
}

std::optional<FichierChoisi> ouvre::choisir(EtatPartage &etat, ModeOuvre mode, QWidget *parent)
{
    ouvre dialogue(etat, mode, parent);
    dialogue.exec();
    // Empty when the dialog was cancelled, since reject clears the choice; set when valider
    // accepted.
    return dialogue.choix();
}

void ouvre::reject()
{
    choix_.reset(); // Cancel, Escape and the close box alike
    QDialog::reject();
}

} // namespace velm

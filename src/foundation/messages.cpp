// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/messages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <utility>

namespace velm {

void traduire_qt(const QString &langue)
{
    // Only the last translator that loaded is remembered, so the next call can remove it before
    // installing another.
    static QTranslator *installee = nullptr;
    delete installee; // a deleted translator takes itself out
    installee = new QTranslator(QCoreApplication::instance());
    // This looks in Qt's translation folder for qtbase_ files matching the locale built from
    // langue.
    if (installee->load(QLocale(langue), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(installee);
    else
        delete std::exchange(installee, nullptr); // the program still runs, in Qt's English
}

QMessageBox::StandardButton message(QWidget *parent, const QString &texte, const QString &titre, Icone icone,
                                    QMessageBox::StandardButtons boutons)
{
    // The array is indexed by the Icone value, so its order must follow the enum: Aucune 0 through
    // Erreur 4.
    static constexpr QMessageBox::Icon kIcones[] = {QMessageBox::NoIcon, QMessageBox::Question,
                                                    QMessageBox::Information, QMessageBox::Warning,
                                                    QMessageBox::Critical};
    QMessageBox boite(kIcones[int(icone)], titre, texte, boutons, parent);
    boite.setObjectName(QStringLiteral("message"));
    // exec returns the standard button that was clicked, as an int.
    return QMessageBox::StandardButton(boite.exec());
}

} // namespace velm

#include "foundation/messages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velm {

void traduire_qt()
{
    auto *traduction = new QTranslator(QCoreApplication::instance());
    if (traduction->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traduction);
    else
        delete traduction; // the program still runs, in Qt's English
}

QMessageBox::StandardButton message(QWidget *parent, const QString &texte, const QString &titre, Icone icone,
                                    QMessageBox::StandardButtons boutons)
{
    static constexpr QMessageBox::Icon kIcones[] = {QMessageBox::NoIcon, QMessageBox::Question,
                                                    QMessageBox::Information, QMessageBox::Warning,
                                                    QMessageBox::Critical};
    QMessageBox boite(kIcones[int(icone)], titre, texte, boutons, parent);
    boite.setObjectName(QStringLiteral("message"));
    return QMessageBox::StandardButton(boite.exec());
}

} // namespace velm

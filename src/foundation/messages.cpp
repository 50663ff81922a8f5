#include "foundation/messages.h"

namespace velm {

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

// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a start: a Qt Widgets program showing one label, which ends
// once the label's first paint has reached the display server, as the
// benchmark build of the program does at its welcome window. Arguments:
// "plein-ecran" shows it over the whole screen, as the program's main window
// is; "reste" keeps it open, for a timer that watches the screen.
#include <QApplication>
#include <QLabel>
#include <QScreen>

#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    struct Fin : QObject {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && o->objectName() == QStringLiteral("etiquette"))
                QMetaObject::invokeMethod(qApp, [] { QGuiApplication::sync(); std::_Exit(0); }, Qt::QueuedConnection);
            return false;
        }
    } fin;
    if (!arguments.contains(QStringLiteral("reste")))
        app.installEventFilter(&fin);
    QLabel etiquette(QStringLiteral("VELM"));
    etiquette.setObjectName(QStringLiteral("etiquette"));
    etiquette.setWindowTitle(QStringLiteral("etiquette"));
    if (arguments.contains(QStringLiteral("plein-ecran"))) {
        etiquette.setAutoFillBackground(true);
        etiquette.setGeometry(etiquette.screen()->geometry());
    }
    etiquette.show();
    return app.exec();
}

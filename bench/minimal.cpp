// The floor of a start: a Qt Widgets program showing one label, which ends
// once the label's first paint has reached the display server, as the
// benchmark build of the program does at its welcome window.
#include <QApplication>
#include <QLabel>
#include <QScreen>

#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    struct Fin : QObject {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && o->objectName() == QStringLiteral("etiquette"))
                QMetaObject::invokeMethod(qApp, [] { QGuiApplication::sync(); std::_Exit(0); }, Qt::QueuedConnection);
            return false;
        }
    } fin;
    app.installEventFilter(&fin);
    QLabel etiquette(QStringLiteral("VELM"));
    etiquette.setObjectName(QStringLiteral("etiquette"));
    // With an argument, over the whole screen as the program's main window
    // is: the floor of a full-screen start.
    if (argc > 1) {
        etiquette.setAutoFillBackground(true);
        etiquette.setGeometry(etiquette.screen()->geometry());
    }
    etiquette.show();
    return app.exec();
}

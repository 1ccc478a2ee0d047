// The start-up benchmark's peer: a plain Qt Quick program, linked with Qt Quick only,
// that shows a window of the app's size and colour and prints "first-frame" once
// that window has shown its first frame, then quits. With --text the window also
// shows one line of Chinese text: the first text laid out pays for the font
// database, which any screen with words pays too.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(450, 800);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(withText ? "import QtQuick\nRectangle { width: 450; height: 800; color: \"#1f8f8a\"; "
                                 "Text { text: \"Tessara诊所 Version 1.1.4\"; font.pixelSize: 30 } }"
                               : "import QtQuick\nRectangle { width: 450; height: 800; color: \"#1f8f8a\" }",
                      QUrl());
    auto* item = qobject_cast<QQuickItem*>(component.create());
    item->setParentItem(window.contentItem());
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &app,
        [] {
            std::puts("first-frame");
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
    window.show();
    return app.exec();
}

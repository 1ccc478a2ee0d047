#include "QtApplication.h"

#include <QCoreApplication>
#include <QWindow>

void QtApplication::showMainWindow(QWindow& window, QSize)
{
    // The window is the screen; its size is known once it is shown full screen.
    window.showFullScreen();
    QCoreApplication::processEvents();
}

bool QtApplication::isBackground(Qt::ApplicationState state)
{
    return state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden;
}

#include "QtApplication.h"

#include <QWindow>

void QtApplication::showMainWindow(QWindow& window, QSize desktopSize)
{
    window.resize(desktopSize);
    window.show();
}

QString QtApplication::osDescription() const
{
    return productAndKernel();
}

bool QtApplication::isBackground(Qt::ApplicationState)
{
    return false;
}

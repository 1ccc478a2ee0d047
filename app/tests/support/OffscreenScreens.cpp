#include "OffscreenScreens.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryFile>

#include <cmath>

namespace {

constexpr int BaseDpi = 96;
constexpr int ScreenSide = 4000;

QString screenName(int ratio)
{
    return QStringLiteral("ratio-%1").arg(ratio);
}

} // namespace

void OffscreenScreens::install(const QList<int>& ratios)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    // Qt derives a screen's scale factor from its logical DPI over the base DPI.
    QJsonArray screens;
    for (int i = 0; i < ratios.size(); ++i)
        screens.append(QJsonObject{{"name", screenName(ratios[i])},
                                   {"x", i * ScreenSide},
                                   {"y", 0},
                                   {"width", ScreenSide},
                                   {"height", ScreenSide},
                                   {"logicalDpi", BaseDpi * ratios[i]},
                                   {"logicalBaseDpi", BaseDpi}});
    // The platform reads the file while the application starts; it lives until the process ends.
    static QTemporaryFile config;
    if (!config.open())
        return;
    config.write(QJsonDocument(QJsonObject{{"screens", screens}}).toJson());
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
}

QScreen* OffscreenScreens::withRatio(int ratio)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        if (std::lround(screen->devicePixelRatio()) == ratio)
            return screen;
    return nullptr;
}

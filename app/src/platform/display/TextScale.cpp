/*
 * Keeps one process-wide text factor between 1 and 2 and measures how much a line of UI text grows
 * under it. Values from the system, the environment or a caller pass through the same clamp before
 * they are stored or returned. Reading the system's wish does not store it: a caller passes it to
 * setFactor, and until then the factor is 1.
 */
#include "TextScale.h"

#include "UiFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

#ifdef Q_OS_ANDROID
#include <QJniObject>
#include <QtCore/qcoreapplication_platform.h>
#endif

namespace {

double current = TextScale::Min;

#if defined(Q_OS_ANDROID)
// The accessibility setting's fontScale of the running configuration.
double systemFactor()
{
    const QJniObject context(QNativeInterface::QAndroidApplication::context());
    const QJniObject configuration = context.callObjectMethod("getResources", "()Landroid/content/res/Resources;")
                                         .callObjectMethod("getConfiguration", "()Landroid/content/res/Configuration;");
    return configuration.isValid() ? double(configuration.getField<jfloat>("fontScale")) : 1.0;
}
#else
// Desktops say it by the size of their interface font: a larger font than the
// platform's stock one is a wish for larger text.
double systemFactor()
{
#if defined(Q_OS_MACOS)
    constexpr double StockPoints = 13;
#elif defined(Q_OS_WIN)
    constexpr double StockPoints = 9;
#else
    constexpr double StockPoints = 11;
#endif
    const double points = QGuiApplication::font().pointSizeF();
    // A font sized in pixels reports -1 points, which counts as no wish. On Windows 12 points give
    // 12 / 9, about 1.33.
    return points > 0 ? points / StockPoints : 1.0;
}
#endif

} // namespace

double TextScale::clamped(double factor)
{
    // std::clamp would hand a NaN straight back, so it is caught first.
    return std::isnan(factor) ? Min : std::clamp(factor, Min, Max);
}

double TextScale::parse(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return clamped(ok ? value : Min);
}

double TextScale::fromSystem()
{
    const QString overridden = qEnvironmentVariable("TESSARA_TEXT_SCALE");
    // A set but unreadable override gives 1, not the system's setting.
    return overridden.isEmpty() ? clamped(systemFactor()) : parse(overridden);
}

double TextScale::factor()
{
    return current;
}

void TextScale::setFactor(double factor)
{
    current = clamped(factor);
}

double TextScale::lineGrowth(double px)
{
    if (current == Min)
        return 0;
    QFont font(UiFont::family());
    const auto lineAt = [&font, px](double scale) {
        // Pixel sizes are whole and must be positive: 15 at 1.3 is 19.5, set as 20.
        font.setPixelSize(std::max(1, int(std::lround(px * scale))));
        return QFontMetricsF(font).height();
    };
    return std::ceil(std::max(0.0, lineAt(current) - lineAt(Min)));
}

#include "QtApplication.h"

#include "ScreenSaverInhibitor.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSysInfo>
#include <QWindow>

#include <utility>

#ifdef Q_OS_ANDROID
#include <QCoreApplication>
#include <QJniObject>
#endif

#ifdef Q_OS_IOS
#include <sys/utsname.h>
#endif

namespace {

#ifdef Q_OS_IOS
// The device model, e.g. "iPhone14,2".
QString deviceModel()
{
    utsname u{};
    uname(&u);
    return QString::fromLatin1(u.machine);
}
#endif

#ifdef Q_OS_ANDROID
void setAndroidKeepScreenOn(bool on)
{
    constexpr jint FLAG_KEEP_SCREEN_ON = 128; // WindowManager.LayoutParams
    QNativeInterface::QAndroidApplication::runOnAndroidMainThread([on] {
        QJniObject activity = QNativeInterface::QAndroidApplication::context();
        QJniObject window = activity.callObjectMethod("getWindow", "()Landroid/view/Window;");
        if (!window.isValid())
            return;
        window.callMethod<void>(on ? "addFlags" : "clearFlags", "(I)V", FLAG_KEEP_SCREEN_ON);
    });
}
#endif

} // namespace

QtApplication::QtApplication(QObject* parent)
{
    setParent(parent);
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            emit activated();
    });
#ifdef TSR_HAVE_DBUS
    m_screenSaver = new ScreenSaverInhibitor(this);
#endif
}

QtApplication::~QtApplication()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QString QtApplication::osDescription() const
{
#ifdef Q_OS_IOS
    return QStringLiteral("iPhone OS %1 (%2) %3")
        .arg(QSysInfo::productVersion(), deviceModel(), QSysInfo::kernelType());
#else
    return QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelType();
#endif
}

QSize QtApplication::screenResolution() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

void QtApplication::exit()
{
    QCoreApplication::exit(0);
}

void QtApplication::keepScreenAwake(bool on)
{
#if defined(Q_OS_ANDROID)
    setAndroidKeepScreenOn(on);
#elif defined(TSR_HAVE_DBUS)
    m_screenSaver->setInhibited(on);
#else
    Q_UNUSED(on);
#endif
}

bool QtApplication::isBackKey(int key)
{
    return key == Qt::Key_Back || key == Qt::Key_Escape;
}

bool QtApplication::eventFilter(QObject* watched, QEvent* event)
{
    // Key events are also resent to the focused Qt Quick item; only the
    // window's copy counts, so each press is seen once.
    if (!watched->isWindowType())
        return false;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        return filterBackKey(event);
    return false;
}

bool QtApplication::filterBackKey(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isBackKey(key->key()))
        return false;
    // A held key repeats press and release; it stays the one press it began as.
    if (key->isAutoRepeat())
        return m_pressSuppressed;
    if (event->type() == QEvent::KeyRelease)
        return std::exchange(m_pressSuppressed, false);
    BackKeyEvent backKeyEvent;
    emit backKey(&backKeyEvent);
    m_pressSuppressed = backKeyEvent.isSuppressed();
    return backKeyEvent.isSuppressed();
}

#include "QtApplication.h"

#include "ScreenKeeper.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSysInfo>
#include <QWindow>

#include <algorithm>
#include <utility>

QtApplication::QtApplication(QObject* parent) : m_screenKeeper(ScreenKeeper::create())
{
    setParent(parent);
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            emit activated();
        else if (isBackground(state))
            emit backgrounded();
    });
}

QtApplication::~QtApplication()
{
    // qApp is null once the QGuiApplication is destroyed; an object that outlives it has no filter
    // left to remove.
    if (qApp)
        qApp->removeEventFilter(this);
}

QString QtApplication::productAndKernel()
{
    return QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelType();
}

QSize QtApplication::screenResolution() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // Geometry is in device-independent pixels: 1280x720 at a ratio of 1.5 gives 1920x1080.
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

void QtApplication::exit()
{
    // Only tells the event loop to return, so the statements after the call still run.
    QCoreApplication::exit(0);
}

void QtApplication::keepScreenAwake(bool on)
{
    m_screenKeeper->keepScreenOn(on);
}

bool QtApplication::isBackKey(int key)
{
    return key == Qt::Key_Back || key == Qt::Key_Escape;
}

bool QtApplication::isAppWindow(const QObject* object)
{
    const QWindowList windows = QGuiApplication::allWindows();
    return std::ranges::any_of(windows, [object](const QObject* window) { return window == object; });
}

bool QtApplication::eventFilter(QObject* watched, QEvent* event)
{
    // Every object's events pass here, also those of libraries built without
    // type information (the web engine's items). The instrumented build checks
    // each member call against the object's dynamic type, which such an object
    // does not name, so the object is only compared with the windows, never
    // called. Key events are also resent to the focused Qt Quick item; only the
    // window's copy counts, so each press is seen once.
    if (!isAppWindow(watched))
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
    // The release takes over the press's verdict and resets it, so one suppressed press consumes
    // one release.
    if (event->type() == QEvent::KeyRelease)
        return std::exchange(m_pressSuppressed, false);
    BackKeyEvent backKeyEvent;
    // The event lives on the stack and its verdict is read as soon as emit returns, so handlers
    // must be connected directly and decide before returning.
    emit backKey(&backKeyEvent);
    m_pressSuppressed = backKeyEvent.isSuppressed();
    return backKeyEvent.isSuppressed();
}

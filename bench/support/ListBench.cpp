#include "ListBench.h"

#include "display/Stage.h"
#include "static/GlobalConstant.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QQmlContext>

#include <algorithm>
#include <cmath>

namespace listbench {

namespace {
// Frames are drawn by the benchmark alone: the update a window asks for
// after a change would draw the same frame again between two timed ones,
// and on a GPU renderer (llvmpipe's threads) spill into the next list's frame.
class FramesOnDemand : public QObject {
public:
    explicit FramesOnDemand(QQuickWindow* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::UpdateRequest; }
};

void showOnDemand(QQuickWindow& window)
{
    window.resize(SCREEN);
    window.show();
    new FramesOnDemand(&window);
}
} // namespace

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar('0'));
}

QList<FingerStep> flickScript(int flicks, double x)
{
    QList<FingerStep> script;
    for (int f = 0; f < flicks; ++f) {
        const double direction = f % 5 == 4 ? 1 : -1;
        const QPointF start(x, direction < 0 ? 1100 : 300);
        script.append({QEvent::MouseButtonPress, start});
        for (int i = 1; i <= DRAG_FRAMES; ++i)
            script.append({QEvent::MouseMove, start + QPointF(0, direction * DRAG_STEP * i)});
        script.append({QEvent::MouseButtonRelease, start + QPointF(0, direction * DRAG_STEP * DRAG_FRAMES)});
        for (int i = 0; i < COAST_FRAMES; ++i)
            script.append(FingerStep{QEvent::None, QPointF()});
    }
    return script;
}

FrameTime timedFrame(QQuickWindow& window, const std::function<void()>& input, QImage* shot)
{
    QElapsedTimer clock;
    clock.start();
    input();
    QImage image = window.grabWindow();
    const double frameMs = clock.nsecsElapsed() / 1e6;
    if (shot)
        *shot = std::move(image);
    clock.restart();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {frameMs, clock.nsecsElapsed() / 1e6};
}

void warmUp(QQuickWindow& window)
{
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
        timedFrame(window, [] {});
}

double percentile(QList<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto rank = qsizetype(std::ceil(p / 100.0 * values.size()));
    return values[std::clamp<qsizetype>(rank - 1, 0, values.size() - 1)];
}

StageWindow::StageWindow()
{
    showOnDemand(m_window);
    m_stage = new Stage(&m_window);
    GlobalConstant::myStage = m_stage;
    GlobalConstant::myStageWidth = SCREEN.width();
    GlobalConstant::myStageHeight = SCREEN.height();
    GlobalConstant::myScale = double(SCREEN.width()) / GlobalConstant::MAIN_WIDTH;
}

StageWindow::~StageWindow()
{
    delete m_stage;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void StageWindow::send(QEvent::Type type, QPointF at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, at, m_window.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_window, &event);
}

ListViewWindow::ListViewWindow(const QByteArray& source) : m_component(&m_engine)
{
    showOnDemand(m_window);
    m_engine.setIncubationController(m_window.incubationController());
    m_component.setData(source, QUrl());
    if (m_component.isError())
        qFatal("ListView: %s", qPrintable(m_component.errorString()));
}

void ListViewWindow::setModel(const QString& name, QObject* model)
{
    m_engine.rootContext()->setContextProperty(name, model);
}

void ListViewWindow::create()
{
    m_root.reset(qobject_cast<QQuickItem*>(m_component.create()));
    if (!m_root)
        qFatal("ListView: %s", qPrintable(m_component.errorString()));
    m_root->setParentItem(m_window.contentItem());
    m_list = m_root->findChild<QQuickItem*>(QStringLiteral("list"));
}

} // namespace listbench

/*
 * Shows a camera's frames over the whole screen and hands one still to the caller. Camera signals
 * drive it: frames go to the view, a saved still goes through saved(), and a failure through
 * failed(). m_open is true until the first close or removal and guards the later paths, so the
 * camera is stopped once. The result callback is dropped on every close, except that saved() takes
 * it out beforehand to call it afterwards.
 */
#include "ViewfinderWin.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "media/Camera.h"
#include "static/AlertWin.h"
#include "static/CameraWin.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"
#include "static/widgets/TextButton.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cmath>

namespace {
constexpr double CANCEL_W = 150;
constexpr double CANCEL_H = 80;
constexpr double RING = 10;
} // namespace

ViewfinderWin::ViewfinderWin(Node* m, Camera* camera, Lifetime context, Done done)
    : m_camera(camera), m_context(context), m_done(std::move(done))
{
    const double scale = GlobalConstant::myScale > 0 ? GlobalConstant::myScale : 1;
    // The stage height in layout units, rounded up so that no strip at the bottom stays uncovered:
    // 1001 at a scale of 1.5 is 667.3 and becomes 668. A scale of zero or less counts as 1.
    const double height = std::ceil(GlobalConstant::myStageHeight / scale);
    auto* background = new Rect(GlobalConstant::MAIN_WIDTH, height, Qt::black, this);
    // The whole screen takes the touches: nothing under the viewfinder is reached.
    background->swallowTouches();
    mView = new Picture(this);
    mView->setFill(Picture::Fill::Fit);
    mView->setSize(GlobalConstant::MAIN_WIDTH, height - BAR_HEIGHT);
    buildBar(height);

    if (m)
        m->addChild(this);
    const QObject* life = lifetime().object();
    connect(m_camera, &Camera::frameReady, life, [this](const QImage& frame) { showFrame(frame); });
    connect(m_camera, &Camera::stillSaved, life, [this](const QString& file) { saved(file); });
    connect(m_camera, &Camera::failed, life, [this] { failed(); });
    // The caller gone, the viewfinder goes with it.
    if (const QObject* caller = m_context.object())
        connect(caller, &QObject::destroyed, life, [this] { close(); });
    else
        close();
    if (m_open)
        m_camera->start();
}

// Falls back to the temporary folder when there is no cache location or it cannot be created.
QString ViewfinderWin::stillFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("camera-still.jpg"));
}

void ViewfinderWin::buildBar(double screenHeight)
{
    const double barY = screenHeight - BAR_HEIGHT;
    auto* bar = new Rect(GlobalConstant::MAIN_WIDTH, BAR_HEIGHT, QColor(0, 0, 0, 0xc0), this);
    bar->setY(barY);

    auto* ring = new Rect(SHUTTER_SIZE, SHUTTER_SIZE, Qt::white, this);
    ring->setRadius(SHUTTER_SIZE / 2);
    ring->setPos((GlobalConstant::MAIN_WIDTH - SHUTTER_SIZE) / 2, barY + (BAR_HEIGHT - SHUTTER_SIZE) / 2);
    auto* face = new Rect(SHUTTER_SIZE - 2 * RING, SHUTTER_SIZE - 2 * RING, Theme::Brand, ring);
    // Half of the face's side, 66 - 10 = 56 for a side of 112, which makes it a circle inside the
    // ring.
    face->setRadius(SHUTTER_SIZE / 2 - RING);
    face->setPos(RING, RING);
    mShutter = new TouchArea(SHUTTER_SIZE, SHUTTER_SIZE, ring);
    new TapTest(
        mShutter, [this] { shoot(); }, TapTest::Rule::Button);

    mCancel = TextButton::make(this, QStringLiteral("取消"),
                               {CANCEL_W, CANCEL_H, Qt::transparent, Qt::white, Theme::FontBody, CANCEL_H / 2},
                               [this] { close(); });
    mCancel->setPos(Theme::Margin, barY + (BAR_HEIGHT - CANCEL_H) / 2);
}

void ViewfinderWin::showFrame(const QImage& frame)
{
    if (m_open && !frame.isNull())
        mView->setImage(frame);
}

// Asks the camera for one still. m_shooting is not set back, so further taps on the shutter do
// nothing in this window.
void ViewfinderWin::shoot()
{
    if (!m_open || m_shooting)
        return;
    m_shooting = true;
    const QString file = stillFile();
    // The last still is not kept once a new one is asked for.
    QFile::remove(file);
    m_camera->capture(file);
}

void ViewfinderWin::saved(const QString& file)
{
    if (!m_shooting)
        return;
    // The callback and context are taken out first because close() empties m_done and removes the
    // window. A still that arrives after a cancel finds m_done already empty and is handed to
    // nobody.
    Done done = std::exchange(m_done, {});
    const Lifetime context = m_context;
    close();
    // Closed first: the caller hears of the still afterwards, while it lives.
    if (done && context.isAlive())
        done(file);
}

void ViewfinderWin::failed()
{
    // A failure reported after the window has closed shows no alert.
    if (!m_open)
        return;
    close();
    AlertWin::show(CameraWin::NO_CAMERA);
}

void ViewfinderWin::close()
{
    if (!m_open)
        return;
    // Cleared before the removal, so that onRemoved() skips its own stop and a nested close()
    // returns at once.
    m_open = false;
    m_done = {};
    m_camera->stop();
    removeFromParent();
}

void ViewfinderWin::onRemoved()
{
    // Reached with m_open still true when something other than close() took the window out of the
    // tree; the camera must be stopped here too.
    if (m_open) {
        m_open = false;
        m_done = {};
        m_camera->stop();
    }
    setAlpha(0);
}

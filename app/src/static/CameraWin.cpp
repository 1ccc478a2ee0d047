/*
 * Shows a sheet over a dimmed backdrop that offers the camera, the gallery or cancel, and hands
 * the chosen picture to the done callback. choose() closes the sheet, then opens the app's
 * viewfinder for the camera if it can, or else launches the MediaPicker, whose result goes through
 * picked(). The callback is moved out of m_done by the path that takes it, so only one receiver
 * holds it.
 */
#include "CameraWin.h"

#include "GlobalConstant.h"
#include "display/Accessibility.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "media/Camera.h"
#include "static/AlertWin.h"
#include "static/input/TapTest.h"
#include "static/media/ViewfinderWin.h"
#include "static/theme/Theme.h"
#include "static/widgets/StageFill.h"
#include "static/widgets/TextButton.h"

namespace {
constexpr double GAP = 20;
}

CameraWin::CameraWin(Node* m, Lifetime context, Done done) : m_layer(m), m_context(context), m_done(std::move(done))
{
    // Both as large as the screen, set with the panel's place below.
    mWinBackground = new Rect(0, 0, Theme::Dim, this);
    auto* backdrop = new TouchArea(0, 0, this);
    // A tap beside the sheet closes it, as the back key does; no control of its own.
    Accessibility::setRole(backdrop, Accessibility::Role::Hidden);
    new TapTest(
        backdrop, [this] { removeFromParent(); }, TapTest::Rule::Button);

    mCameraWin = new Node(this);
    // Made after mCameraWin because the callback places it. That node sits at the screen's centre,
    // so the panel and buttons below are laid out around (0, 0) and need no change when the size
    // does.
    StageFill::follow(this, [this, backdrop](QSizeF size) {
        mWinBackground->setSize(size.width(), size.height());
        backdrop->setSize(size.width(), size.height());
        mCameraWin->setPos(size.width() / 2, size.height() / 2);
    });
    // Three buttons with a gap above, between and below them. Measured from the panel's top, the
    // buttons start at 20, 40 + BUTTON_H and 60 + 2 * BUTTON_H, which leaves 20 under the last
    // one.
    const double panelH = 3 * BUTTON_H + 4 * GAP;
    auto* panel = new Rect(PANEL_W, panelH, Theme::Card, mCameraWin);
    panel->setRadius(Theme::Radius);
    panel->setPos(-PANEL_W / 2, -panelH / 2);
    // Touches on the panel between the buttons are not the backdrop's.
    panel->swallowTouches();
    mCamera = addButton(QStringLiteral("拍照"), -panelH / 2 + GAP);
    mPhoto = addButton(QStringLiteral("从相册选择"), -panelH / 2 + 2 * GAP + BUTTON_H);
    new TapTest(
        mCamera, [this] { choose(MediaPicker::Source::Camera); }, TapTest::Rule::Button);
    new TapTest(
        mPhoto, [this] { choose(MediaPicker::Source::Gallery); }, TapTest::Rule::Button);
    const double cancelW = PANEL_W - 2 * GAP;
    mCancel = TextButton::make(mCameraWin, QStringLiteral("取消"),
                               {cancelW, BUTTON_H, Theme::Line, Theme::Text, Theme::FontBody, Theme::Radius},
                               [this] { removeFromParent(); });
    mCancel->setPos(-cancelW / 2, -panelH / 2 + 3 * GAP + 2 * BUTTON_H);

    if (m)
        m->addChild(this);
}

TouchArea* CameraWin::addButton(const QString& caption, double y)
{
    // `y` is the button's top edge relative to the panel's centre. The touch area returned is a
    // child of the face, so it moves with it; it does nothing until the caller puts a TapTest on
    // it.
    const double w = PANEL_W - 2 * GAP;
    auto* face = new Rect(w, BUTTON_H, Theme::Brand, mCameraWin);
    face->setRadius(Theme::Radius);
    face->setPos(-w / 2, y);
    auto* text = new Label(caption, Theme::FontBody, Theme::TextOnBrand, face);
    text->setPos((w - text->textWidth()) / 2, (BUTTON_H - text->textHeight()) / 2);
    return new TouchArea(w, BUTTON_H, face);
}

void CameraWin::choose(MediaPicker::Source source)
{
    // A choice that comes once the sheet is released is ignored.
    if (isReleased())
        return;
    // Closed first: whatever the source reports comes after.
    removeFromParent();
    // When the viewfinder cannot open, the camera choice falls through to the picker. m_done is
    // still whole then, as openViewfinder() moves it out only after its own checks.
    if (source == MediaPicker::Source::Camera && openViewfinder())
        return;
    MediaPicker* picker = MediaPicker::instance();
    if (!picker || !picker->isAvailable(source)) {
        AlertWin::show(source == MediaPicker::Source::Camera ? NO_CAMERA : NO_GALLERY);
        return;
    }
    // The lambda holds the callback itself and not `this`, so a result can arrive after the sheet
    // is gone.
    picker->launch(source, m_context,
                   [done = std::exchange(m_done, {})](const MediaPicker::Result& result) { picked(result, done); });
}

bool CameraWin::openViewfinder()
{
    Camera* camera = Camera::instance();
    if (!camera || !camera->isAvailable())
        return false;
    new ViewfinderWin(m_layer, camera, m_context, std::exchange(m_done, {}));
    return true;
}

void CameraWin::picked(const MediaPicker::Result& result, const Done& done)
{
    // The callback runs only for a picked file: a failure shows an alert instead, and a cancelled
    // pick ends silently.
    switch (result.outcome) {
    case MediaPicker::Outcome::Picked:
        if (done)
            done(result.file);
        break;
    case MediaPicker::Outcome::Failed:
        AlertWin::show(PICK_FAILED);
        break;
    case MediaPicker::Outcome::Cancelled:
        break;
    }
}

#pragma once

#include "display/Node.h"
#include "media/MediaPicker.h"

#include <functional>

class Rect;
class TouchArea;

// The picture chooser: a panel with the camera, the gallery and 取消 over a
// dim backdrop, in the caller's layer. The camera opens the viewfinder in the
// same layer where the system has a camera, else the system's camera picker.
// A button or the backdrop closes it at once; the source it launched reports
// afterwards. `done` runs at most once per opening, after the chooser has
// closed, with the picked file, and only while the caller's `context` lives
// (a closed window hears nothing).
class CameraWin : public Node {
    Q_OBJECT
public:
    using Done = std::function<void(const QString& file)>;

    static inline const QString NO_CAMERA = QStringLiteral("打开摄像头出错");
    static inline const QString NO_GALLERY = QStringLiteral("打开图库出错！");
    static inline const QString PICK_FAILED = QStringLiteral("加载图片出错！");
    static constexpr double PANEL_W = 560;
    static constexpr double BUTTON_H = 110;

    // Shows the chooser in layer `m` (which takes ownership).
    CameraWin(Node* m, Lifetime context, Done done = {});

    Rect* mWinBackground = nullptr;
    Node* mCameraWin = nullptr;
    TouchArea* mCamera = nullptr;
    TouchArea* mPhoto = nullptr;
    TouchArea* mCancel = nullptr;

private:
    TouchArea* addButton(const QString& caption, double y);
    void choose(MediaPicker::Source source);
    // The camera's own viewfinder, where the system has a camera; false when it has none.
    bool openViewfinder();
    static void picked(const MediaPicker::Result& result, const Done& done);

    Node* m_layer;
    Lifetime m_context;
    Done m_done;
};

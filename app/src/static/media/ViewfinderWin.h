#pragma once

#include "display/Node.h"

#include <QString>

#include <functional>

class Camera;
class Picture;
class Rect;
class TouchArea;

// The camera's live picture over the whole screen, fitted, with a shutter and
// a cancel button, in the layer the picture chooser was opened in. The
// shutter takes one still into a JPEG file; the window closes and then hands
// the file to `done`, as the gallery hands a chosen one. Cancel closes it; a
// camera that fails closes it with "打开摄像头出错". When the caller's
// `context` ends the window closes too and nothing is handed on.
class ViewfinderWin : public Node {
    Q_OBJECT
public:
    using Done = std::function<void(const QString& file)>;

    static constexpr double BAR_HEIGHT = 220;
    static constexpr double SHUTTER_SIZE = 132;

    // Opens `camera` and shows it in layer `m` (which takes ownership).
    ViewfinderWin(Node* m, Camera* camera, Lifetime context, Done done);

    // Where the stills go: one file in the app's cache, replaced by the next.
    [[nodiscard]] static QString stillFile();

    void Dispose() override { close(); }

    Picture* mView = nullptr;
    TouchArea* mShutter = nullptr;
    TouchArea* mCancel = nullptr;

protected:
    void onRemoved() override;

private:
    void buildBar(double screenHeight);
    void showFrame(const QImage& frame);
    void shoot();
    void saved(const QString& file);
    void failed();
    void close();

    Camera* m_camera;
    Lifetime m_context;
    Done m_done;
    bool m_shooting = false;
    bool m_open = true;
};

#pragma once

#include "PictureUrls.h"
#include "display/Node.h"
#include "time/Timer.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include <functional>

class FingerFollower;
class Label;
class Picture;
class PinchRecognizer;
class Rect;
class TouchArea;

// The full-screen picture viewer: the picture 600 wide in the middle, moved by
// dragging it, zoomed by pinching (0.8× to 6×), paged with previous and next
// (no wrap-around), closed by a quick tap and, when the caller allows it,
// deleted after a question.
class PictureShowWin : public Node {
    Q_OBJECT
public:
    using DeleteCallback = std::function<void(int index)>;

    static constexpr double PICTURE_WIDTH = 600;
    static constexpr double MIN_SCALE = 0.8;
    static constexpr double MAX_SCALE = 6;
    static constexpr double FOOTER_H = 120;
    static inline const QString DELETE_QUESTION = QStringLiteral("即将删除该图片，你是否继续？");
    static inline const QString LOADING_TEXT = QStringLiteral("图片加载中…");

    // Opens on `arrURL` at `idx` in layer `m` (which takes ownership), at (0, 0).
    PictureShowWin(Node* m, PictureUrls arrURL, int idx = 0, DeleteCallback delfunc = {});
    // Opens on one picture in memory (a drawn one), with nothing to page to and no delete.
    PictureShowWin(Node* m, const QImage& picture);

    [[nodiscard]] int index() const { return m_index; }
    // The picture of the shown index; null while that index has none.
    [[nodiscard]] Picture* shownPicture() const { return m_shown; }
    // From now on a picture that fails to load, or has not come within the request
    // client's time-out, shows `text` in the middle, and a tap there loads it again
    // (a tap elsewhere still closes). Without it a failed picture leaves the viewer empty.
    void setFailureText(const QString& text);
    [[nodiscard]] bool isFailed() const;
    // Calls the delete callback with the shown index and closes. Does nothing without a callback.
    void deletePicture();
    // Closes: transparent, deaf, removed from its layer.
    void Dispose() override;

    Rect* mPictureShowBackground = nullptr;
    Node* mPicture = nullptr;
    TouchArea* mControl = nullptr;
    Node* mPictureShowFooter = nullptr;
    TouchArea* mPrevPoint = nullptr;
    TouchArea* mNextPoint = nullptr;
    TouchArea* mDelete = nullptr;
    // "3/8": the shown picture's place among several; empty for a lone picture.
    Label* positionTxt = nullptr;
    // Shown while the picture of the shown index is on its way.
    Label* loadingTxt = nullptr;
    // The failure text (setFailureText) while the shown picture failed.
    Label* failedTxt = nullptr;

protected:
    void onRemoved() override;

private:
    TouchArea* addFooterButton(const QString& caption, const QColor& color);
    void show(int index);
    void showPaging();
    // Lays the footer's buttons that are shown side by side in its middle.
    void centreButtons();
    void showLoading(bool loading);
    void arrived(Picture* picture);
    void loadFailed(Picture* picture);
    [[nodiscard]] bool onFailureText(QPointF local) const;
    void pressed(QPointF local);
    void dragged();
    void released();
    void pinched(double factor);
    void askDelete();
    [[nodiscard]] QSizeF shownSize() const;

    PictureUrls m_urls;
    QImage m_memoryPicture; // shown for an empty address
    int m_index = 0;
    DeleteCallback m_onDelete;
    double m_height;
    Picture* m_shown = nullptr;
    Timer m_loadTimer;
    PinchRecognizer* m_pinch = nullptr;
    FingerFollower* m_finger = nullptr;
    // The press: its time, the pointer, and the picture's place and size then.
    qint64 m_pressTime = 0;
    QPointF m_pressPointer;
    QPointF m_pressPicturePos;
    QSizeF m_pressPictureSize;
    bool m_dragging = false;
    bool m_pinchedSincePress = false;
};

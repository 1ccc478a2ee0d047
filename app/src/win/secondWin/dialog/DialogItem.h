#pragma once

#include "display/Node.h"
#include "time/Timer.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class Frames;
class Label;
class Picture;
class Rect;
class StreamPlayer;
class TouchArea;

// One message of a conversation as a row 720 wide: the writer's photo, a
// rounded bubble with the text, a picture or a voice recording, and the
// caption "name，回复于：time" under it. DialogItemA and DialogItemB differ only
// in their Side. A voice bubble plays its recording on a tap and stops on the
// next; removing the row stops it. A picture bubble opens the viewer on its
// picture. Rows stack by their own height, which a row keeps while it sleeps:
// a row far from view lets its drawn parts go and makes them again on waking.
class DialogItem : public Node {
    Q_OBJECT
public:
    enum Type { TEXT = 1, PICTURE = 2, VOICE = 3 };

    // Where a class draws its bubble and photo, and in which fill.
    struct Side {
        QColor fill;
        double boxX;   // the 550 × 120 picture box, and the bubble's content
        double photoX; // the 86 × 86 photo
    };

    static constexpr double BUBBLE_WIDTH = 570;
    static constexpr double BUBBLE_RADIUS = 10;
    static constexpr double BOX_WIDTH = 550, BOX_HEIGHT = 120, BOX_Y = 32;
    static constexpr double PICTURE_CAPTION_Y = 160;
    static constexpr double PHOTO_SIZE = 86;
    static constexpr double TOP = 10;
    static constexpr qint64 WAVE_FRAME_MS = 300;
    static inline const QString REPLIED_AT = QStringLiteral("，回复于：");
    static inline const QString UNSENT = QStringLiteral("发送失败，点击重发");
    static inline const QString UNSENDABLE = QStringLiteral("无法发送，点击删除");

    // What a tap on the bubble of a message the server has not taken does.
    enum class Unsent { Resend, Delete };

    [[nodiscard]] QString myItemID() const { return m_itemId; }
    [[nodiscard]] QString myName() const { return m_name; }
    [[nodiscard]] QString myPhoto() const { return m_photo; }
    [[nodiscard]] QString myContent() const { return m_content; }
    [[nodiscard]] QString myDateTime() const { return m_dateTime; }
    [[nodiscard]] int myType() const { return m_type; }

    void setPosition(double px, double py) { setPos(px, py); }
    void Show() { setAlpha(1); }
    void Hide() { setAlpha(0); }
    [[nodiscard]] bool isShow() const { return alpha() != 0; }
    // Hides the row and removes it from its parent.
    void Dispose() override;

    // Whether the row has a bubble (and so a pointer and a tap action).
    [[nodiscard]] bool hasBubble() const { return m_bubble != nullptr; }
    [[nodiscard]] bool isPlaying() const { return m_playing; }
    // The caption as laid out: "name，回复于：time", or UNSENT / UNSENDABLE.
    [[nodiscard]] QString caption() const;
    [[nodiscard]] bool isUnsent() const { return bool(m_unsentTap); }
    // Whether the bubble of an unsent message offers 删除 rather than sending again.
    [[nodiscard]] bool offersDelete() const { return isUnsent() && m_unsent == Unsent::Delete; }
    // Turns the row of a message the server has not taken (a row without an id)
    // into a failed one: its caption asks for a tap (UNSENT to send again,
    // UNSENDABLE to delete), which calls `tap`. May be called again to change
    // what the tap does. Does nothing for a row with an id.
    void markUnsent(Unsent how, std::function<void()> tap);
    // Shows `picture` (kept on the device) in a picture row without an address.
    void showPicture(const QImage& picture);

    // Lets the photo, bubble, texts and pictures go (the members below are null
    // meanwhile) or makes them again as they were. A playing or unsent row stays awake.
    void sleep();
    void wake();
    [[nodiscard]] bool isAsleep() const { return m_asleep; }

    Picture* mPhoto = nullptr;
    Label* txtContent = nullptr;
    Label* txtDateTime = nullptr;
    Frames* mVoice = nullptr;
    TouchArea* bnChosen = nullptr;
    Node* mContentBg = nullptr;
    Node* mDialogPoint = nullptr;
    Rect* mDialogBackground = nullptr;
    // The picture of a picture bubble (null for other types).
    Picture* mPicture = nullptr;

    QRectF localBounds() const override;

signals:
    // A tap opened the viewer on the bubble's picture (in the third layer).
    void viewerOpened(Node* viewer);

protected:
    DialogItem(const Side& side, const QString& itemid, const QString& name, const QString& photo,
               const QString& content, const QString& datetime, int type, Node* parent);
    void onRemoved() override;

private:
    void build();
    void layoutText();
    void layoutPicture();
    void layoutVoice();
    void addPictureBox();
    void fitPicture(QSize natural);
    void openPicture();
    void drawBubble();
    void finishRow();
    void toggle();
    void stopPlaying();
    void nextWaveFrame();
    [[nodiscard]] double captionBottom() const;

    Side m_side;
    QString m_itemId, m_name, m_photo, m_content, m_dateTime;
    int m_type;
    Rect* m_bubble = nullptr;
    QPointer<StreamPlayer> m_player;
    // Made at the first play: most rows never play, and a timer ties the row to a lifetime object.
    std::unique_ptr<Timer> m_wave;
    bool m_playing = false;
    bool m_asleep = false;
    double m_rowHeight = 0;
    Unsent m_unsent = Unsent::Resend;
    std::function<void()> m_unsentTap;
};

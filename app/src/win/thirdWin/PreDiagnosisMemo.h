#pragma once

#include "SubScreenWin.h"
#include "static/net/TextFieldLimits.h"

struct BookingBackupReply;
class Draft;
class FingerFollower;
class Rect;
class TextEntry;
class TouchArea;
struct WheelInput;

// The doctor's pre-diagnosis memo for a booking, edited in place and saved
// whole. Saving waits for the saved memo, so an unseen memo is never
// overwritten. The card ends on the screen, above the soft keyboard while it is
// open, and a longer memo scrolls inside it, the cursor in view after every
// key; a finger dragged over the card, the wheel and the touchpad scroll it
// too, held to the text. What is typed is kept as the booking's draft until
// it is saved or given up.
class PreDiagnosisMemo : public SubScreenWin {
    Q_OBJECT
public:
    // The longest memo the box takes: what the server saves.
    static constexpr int MAX_CHARS = TextFieldLimits::MEMO;

    // Goes into the third layer and asks for the memo of booking `oid`.
    explicit PreDiagnosisMemo(qint64 oid);

    qint64 oid() const { return m_oid; }
    // Whether the saved memo has arrived (saving is possible from then on).
    bool isLoaded() const { return m_loaded; }
    // The card the text scrolls in.
    [[nodiscard]] Rect* card() const { return m_card; }

    TextEntry* contentTxt = nullptr;
    TouchArea* saveBn = nullptr;
    TouchArea* cancelBn = nullptr;

private:
    void buildCard();
    // Sizes the card to its text and the room above the keyboard, and scrolls the text.
    void layOutCard();
    bool wheeled(const WheelInput& step);
    void pressed(QPointF stagePos);
    void followFinger();
    // Scrolls the text by `scroll` units from its top, held to its range.
    void scrollTextTo(double scroll);
    // The keyboard's covered height in design units.
    static double keyboardHeight();
    void show(const BookingBackupReply& reply);
    void save();
    // cancelBn: closes, after the leave question when the draft holds changes.
    void leave();
    void setSaveUsable(bool usable);

    qint64 m_oid;
    bool m_loaded = false;
    bool m_saving = false;
    Rect* m_card = nullptr;
    TouchArea* m_cardArea = nullptr;
    Rect* m_textMask = nullptr;
    double m_scroll = 0;
    Draft* m_draft = nullptr;
    FingerFollower* m_finger = nullptr;
    QPointF m_downFinger;
    double m_downScroll = 0;
};

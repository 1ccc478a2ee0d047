#pragma once

#include "dialog/DialogCursor.h"
#include "dialog/KeptDialog.h"
#include "dialog/OutboxStore.h"
#include "dialog/TextPool.h"
#include "display/Node.h"
#include "static/net/ResendCheck.h"
#include "time/Subscription.h"
#include "time/Timer.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

class DialogFooter;
class Draft;
class DialogItem;
struct DialogMessage;
class EasingAction;
struct MessageHistoryReply;
class Rect;
class RecordingIndicator;
class VoiceMessageSender;

// The conversation with one patient in the second layer: bubbles newest at
// the bottom, older pages on a pull past the top, new messages every 30 s and
// on a pull past the bottom, and text, held voice and pictures to send.
//
// New messages are asked for from a cursor on the server's clock (see
// DialogCursor), so the phone's clock only anchors the older pages. A message
// already shown is never added twice, and one request per direction is out at a time.
//
// A message whose send failed waits in the outbox (OutboxStore) and shows as the
// doctor's bubble marked unsent, in its place among the messages, in this window and
// whenever a dialog with the patient opens; a tap sends it again (looking first for an
// unsure try on the server), or deletes one the server refused for good.
class DialogServiceWin : public Node {
    Q_OBJECT
public:
    static constexpr int pageAmount = 20;
    static constexpr qint64 AUTO_LOAD_MS = 30000;
    static constexpr int CLOSE_MS = 200;
    // Rows within this many mask heights of the visible part are drawn; beyond the
    // second figure they sleep (see DialogItem), so a long dialog holds what is near.
    static constexpr double AWAKE_MASKS = 0.5;
    static constexpr double SLEEP_MASKS = 1;

    // Registers itself in GlobalConstant::myDialogWin, goes into the second
    // layer at (0, 0) and asks for the first page of older messages. The
    // opener slides it in.
    explicit DialogServiceWin(const QString& itemid);
    ~DialogServiceWin() override;

    // Asks for the next page of older messages; nothing once a page came back
    // empty, or while one is on its way.
    void getDialogHistory();
    // Asks for the messages after the cursor and restarts the 30-second timer.
    // Before the first page of history has come, asks for that page instead.
    void getDialogNew();
    // Sends the input as typed; the input empties once the server took it, or once a
    // failed try went into the outbox (its bubble holds the text then).
    void sendDialogText();
    // Asks the dialog open with patient `uid`, if there is one, for its new
    // messages: a message sent from a dialog closed since shows in the one open now.
    static void askNewMessagesOf(const QString& uid);
    // Uploads the picked picture file and then fetches the new messages.
    void getMediaData(const QString& file);
    // Closes: the poll stops, the header's back button goes, the window slides out and is removed.
    void Dispose() override;

    void Show() { setAlpha(1); }
    void Hide() { setAlpha(0); }
    [[nodiscard]] bool isShow() const { return alpha() != 0; }

    [[nodiscard]] QString myItemID() const { return m_itemId; }
    [[nodiscard]] QDateTime dtHitory() const { return m_dtHistory; }
    [[nodiscard]] const DialogCursor& dtNew() const { return m_dtNew; }
    [[nodiscard]] int curPage() const { return m_curPage; }
    [[nodiscard]] bool isEnd() const { return m_isEnd; }
    [[nodiscard]] bool isAutoLoading() const { return autoLoadTimer.isRunning(); }
    // The bubbles, top to bottom.
    [[nodiscard]] QList<DialogItem*> rows() const;

    Rect* mDialogBackground = nullptr;
    Node* mContainer = nullptr;
    Rect* mContentMask = nullptr;
    DialogFooter* mDialogFooter = nullptr;
    // The recording indicator in the third layer, while the record button is held.
    QPointer<RecordingIndicator> mVoice;

protected:
    void onRemoved() override;

private:
    void layout();
    void initDialogHistory(const MessageHistoryReply& reply);
    void askNewPage();
    // Shows what is new; true when the reply was a full page, so the next is to be asked.
    bool initDialogNew(const MessageHistoryReply& reply);
    // The column restacked and scrolled to the newest.
    void showArrived();
    // A bubble for `message`, or null when it is already shown.
    DialogItem* makeRow(const DialogMessage& message);
    void restack();
    // Before each frame: the rows near the visible part awake, the far ones asleep.
    void keepNearRowsAwake();
    [[nodiscard]] double columnHeight() const;
    // Shows the messages kept from the last time, at the bottom.
    void showKept();
    void dropKeptRows();
    void scrollToBottom();
    // Ends the column where the footer's panel begins; a column shown to its end stays at its end.
    void fitColumnAboveFooter();
    void openCamera();
    void onDialogVoiceMouseDown();
    void onDialogVoiceMouseUp();
    // Ends the hold without sending what it recorded.
    void cancelVoiceHold();
    void endHold();
    void postText(const QString& text);
    // Empties the input if it still holds `text`, which the server has stored.
    void textSent(const QString& text);
    // The try of `text` failed: it went into the outbox as `kept`.
    void textFailed(const QString& text, const OutboxEntry& kept);
    // An entry for a message of `type` tried now, marked with what the dialog shows.
    [[nodiscard]] OutboxEntry newEntry(int type, const QString& text = {}) const;

    // The outbox's bubbles.
    struct Unsent {
        QPointer<DialogItem> row;
        OutboxEntry entry;
        QByteArray body; // of a voice or picture message
        bool sending = false;
    };
    // Shows `kept` with its `body` as an unsent bubble, or brings its bubble up to date.
    void showUnsent(const OutboxEntry& kept, const QByteArray& body);
    [[nodiscard]] DialogItem* makeUnsentRow(const OutboxEntry& entry, const QByteArray& body);
    void tapUnsent(DialogItem* row);
    void resend(const OutboxEntry& entry, const QByteArray& body);
    void dropUnsent(const QString& id);
    [[nodiscard]] Unsent* unsentOf(const QString& id);
    [[nodiscard]] bool isUnsentRow(const DialogItem* row) const;
    // Puts each unsent bubble after the messages up to the second it was tried in.
    void placeUnsent();
    // Finds whether an unsure try of `entry` was stored: among the bubbles, or on the server after it.
    [[nodiscard]] ResendCheck::Look lookFor(const OutboxEntry& entry) const;

    QString m_itemId;
    QDateTime m_dtHistory;
    DialogCursor m_dtNew;
    int m_curPage = 1;
    bool m_isEnd = false;
    Timer autoLoadTimer;
    EasingAction* m_easing = nullptr;
    Rect* m_hitArea = nullptr;
    QList<QPointer<DialogItem>> m_rows;
    QSet<QString> m_shownIds;
    TextPool m_rowTexts;
    KeptDialog m_kept;
    // The rows of the kept messages, shown until the first page comes.
    QList<QPointer<DialogItem>> m_keptRows;
    bool m_historyPending = false;
    bool m_newPending = false;
    bool m_newAgain = false;
    bool m_sendingText = false;
    Draft* m_draft = nullptr;
    VoiceMessageSender* m_voice = nullptr;
    Subscription m_release;
    Subscription m_beforeFrame;
    QList<Unsent> m_unsent;
    // The chooser and viewers it opened in the third layer; they close with it.
    QList<QPointer<Node>> m_subWindows;
};

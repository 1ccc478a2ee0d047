#include "DialogServiceWin.h"

#include "SecondLayerWin.h"
#include "dialog/DialogFooter.h"
#include "dialog/DialogItemA.h"
#include "dialog/DialogItemB.h"
#include "dialog/VoiceMessageSender.h"
#include "display/Accessibility.h"
#include "display/Frames.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/Stage.h"
#include "display/TextEntry.h"

#include "static/CameraWin.h"
#include "static/CommonInfoBall.h"
#include "static/EasingAction.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/net/DialogEndpoints.h"
#include "static/net/LiveEvents.h"
#include "static/net/PictureUpload.h"
#include "static/net/WriteRequest.h"
#include "static/theme/Theme.h"
#include "time/Scheduler.h"
#include "time/Tween.h"
#include "win/HeaderWin.h"
#include "win/thirdWin/RecordingIndicator.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace {

const QColor ChatBackground(0xee, 0xf1, 0xf3);
constexpr double MASK_Y = 0;
constexpr double MASK_GAP = 10;

double screenHeightUnits()
{
    return std::ceil(GlobalConstant::myStageHeight / GlobalConstant::myScale);
}

} // namespace

DialogServiceWin::DialogServiceWin(const QString& itemid)
    : Node(GlobalConstant::mySecondWin.data()), m_itemId(itemid), m_dtHistory(Scheduler::instance()->currentDateTime()),
      autoLoadTimer(lifetime(), AUTO_LOAD_MS)
{
    GlobalConstant::myDialogWin = this;
    layout();
    m_easing = new EasingAction(mContainer, mContentMask,
                                {.loadPastEnds = true,
                                 .onPullPastTop = [this] { getDialogHistory(); },
                                 .onPullPastBottom = [this] { getDialogNew(); }});
    autoLoadTimer.onTick = [this] { getDialogNew(); };
    autoLoadTimer.start();
    // The live channel says when this patient wrote: the new messages are asked for at once.
    connect(&LiveEvents::hub(), &LiveEvents::messageArrived, lifetime().object(), [this](const QString& uid) {
        if (uid == m_itemId)
            getDialogNew();
    });
    connect(&LiveEvents::hub(), &LiveEvents::resync, lifetime().object(), [this] { getDialogNew(); });

    m_voice = new VoiceMessageSender(m_itemId, lifetime());
    m_voice->onLimit = [this] { endHold(); };
    m_voice->onSent = [this](const QByteArray& mp3) { voiceSent(mp3); };
    m_voice->onFailed = [this](const QByteArray& mp3) { voiceFailed(mp3); };

    DialogFooter* footer = mDialogFooter;
    footer->mDialogFooterText.txtDialog->setText(QString());
    footer->onSend = [this] { sendDialogText(); };
    footer->onRecordPress = [this] { onDialogVoiceMouseDown(); };
    footer->onCamera = [this] { openCamera(); };
    footer->rejustText();
    footer->switchMode(DialogFooter::Mode::Text);
    setPos(0, 0);
    getDialogHistory();
}

DialogServiceWin::~DialogServiceWin()
{
    // A window deleted without its removal (shutdown) still lets its recordings go.
    if (m_voice)
        m_voice->windowClosed();
}

void DialogServiceWin::layout()
{
    // In the second layer, under the header: the footer's top lies FOOTER_H above the screen's bottom.
    const double height = screenHeightUnits();
    mDialogBackground = new Rect(GlobalConstant::MAIN_WIDTH, height, ChatBackground, this);
    mDialogBackground->swallowTouches();
    mContainer = new Node(this);
    const double maskHeight = height - MASK_Y - (Theme::HeaderHeight + DialogFooter::FOOTER_H) - MASK_GAP;
    mContentMask = new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, this);
    mContentMask->setY(MASK_Y);
    // The column takes drags over all of the visible area, however few bubbles it has.
    m_hitArea = new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, mContainer);
    // Each message is a row of the list a screen reader reads.
    Accessibility::setRole(mContainer, Accessibility::Role::List);
    Accessibility::setRole(m_hitArea, Accessibility::Role::Hidden);
    mDialogFooter = new DialogFooter(this);
    mDialogFooter->setPos(0, height - DialogFooter::FOOTER_H - Theme::HeaderHeight);
    // Toasts of the dialog sit above its input bar, not over the input and the record button.
    CommonInfoBall::keepClearOf(lifetime(), [footer = QPointer<Node>(mDialogFooter)] {
        return footer ? footer->mapToScreen(QPointF(0, 0)).y() : -1.0;
    });
}

QList<DialogItem*> DialogServiceWin::rows() const
{
    QList<DialogItem*> out;
    for (const QPointer<DialogItem>& row : m_rows)
        if (row)
            out.append(row);
    return out;
}

void DialogServiceWin::getDialogHistory()
{
    if (m_isEnd || m_historyPending)
        return;
    m_historyPending = true;
    DialogEndpoints::messageHistoryOlder(
        m_itemId, m_dtHistory, m_curPage, lifetime(),
        [this](const MessageHistoryReply& reply) {
            m_historyPending = false;
            initDialogHistory(reply);
        },
        // The same page is asked for again at the next pull.
        [this] { m_historyPending = false; });
}

void DialogServiceWin::initDialogHistory(const MessageHistoryReply& reply)
{
    if (!reply.messages)
        return;
    const QList<DialogMessage>& messages = *reply.messages;
    // The first page sets the cursor: after its newest message, on the server's clock.
    if (!m_dtNew.isKnown()) {
        m_dtNew.begin();
        for (const DialogMessage& message : messages)
            m_dtNew.follow(message.datetime);
    }
    if (reply.entries == 0) {
        m_isEnd = true;
        return;
    }
    const bool firstPage = m_curPage == 1;
    QList<QPointer<DialogItem>> page;
    for (qsizetype i = messages.size() - 1; i >= 0; --i)
        if (DialogItem* row = makeRow(messages.at(i)))
            page.append(row);
    double pageHeight = 0;
    for (const QPointer<DialogItem>& row : page)
        pageHeight += row->height();
    m_rows = page + m_rows;
    restack();

    m_easing->stopBounce();
    const double overflow = columnHeight() - mContentMask->rectHeight();
    if (overflow <= 0)
        mContainer->setY(MASK_Y);
    else if (firstPage)
        scrollToBottom();
    else
        mContainer->setY(std::max(MASK_Y - pageHeight, MASK_Y - overflow)); // the old top stays in view
    ++m_curPage;
}

void DialogServiceWin::getDialogNew()
{
    autoLoadTimer.reset();
    autoLoadTimer.start();
    if (!m_dtNew.isKnown()) {
        getDialogHistory();
        return;
    }
    if (m_newPending) {
        // What a send just stored may be newer than the request out: ask once more after it.
        m_newAgain = true;
        return;
    }
    askNewPage();
}

void DialogServiceWin::askNewPage()
{
    m_newPending = true;
    m_newAgain = false;
    const DialogCursor::Ask ask = m_dtNew.ask();
    DialogEndpoints::messageHistoryNewer(
        m_itemId, ask.after, ask.page, lifetime(),
        [this](const MessageHistoryReply& reply) {
            m_newPending = false;
            if (initDialogNew(reply) || m_newAgain)
                askNewPage();
        },
        [this] {
            m_newPending = false;
            m_newAgain = false;
            m_dtNew.pageFailed();
        });
}

bool DialogServiceWin::initDialogNew(const MessageHistoryReply& reply)
{
    const QList<DialogMessage> messages = reply.messages.value_or(QList<DialogMessage>());
    QStringList ids;
    bool added = false;
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        ids.prepend(messages.at(i).id);
        m_dtNew.follow(messages.at(i).datetime);
        if (DialogItem* row = makeRow(messages.at(i))) {
            m_rows.append(row);
            added = true;
        }
    }
    // A full page may have more behind it, already shown or not: the next page follows at once.
    const bool more = m_dtNew.pageArrived(reply.entries, ids, pageAmount);
    if (added)
        showArrived();
    return more;
}

void DialogServiceWin::showArrived()
{
    // Unsent recordings stay last, under what has arrived.
    for (const Unsent& unsent : std::as_const(m_unsent))
        if (unsent.row) {
            m_rows.removeOne(unsent.row);
            m_rows.append(unsent.row);
        }
    restack();
    if (columnHeight() > mContentMask->rectHeight()) {
        m_easing->stopBounce();
        scrollToBottom();
    }
}

DialogItem* DialogServiceWin::makeRow(const DialogMessage& message)
{
    const QString& id = message.id;
    if (!id.isEmpty() && m_shownIds.contains(id))
        return nullptr;
    if (!id.isEmpty())
        m_shownIds.insert(id);
    const DialogMessage& m = message;
    DialogItem* row = nullptr;
    if (m.fromDoctor)
        row = new DialogItemA(id, m.name, m.photo, m.content, m.datetime, m.type, mContainer);
    else
        row = new DialogItemB(id, m.name, m.photo, m.content, m.datetime, m.type, mContainer);
    connect(row, &DialogItem::viewerOpened, this, [this](Node* viewer) { m_subWindows.append(viewer); });
    return row;
}

void DialogServiceWin::restack()
{
    m_rows.removeAll(nullptr);
    double y = 0;
    for (const QPointer<DialogItem>& row : std::as_const(m_rows)) {
        row->setY(y);
        y += row->height();
    }
}

double DialogServiceWin::columnHeight() const
{
    double height = 0;
    for (const QPointer<DialogItem>& row : m_rows)
        if (row)
            height += row->height();
    return height;
}

void DialogServiceWin::scrollToBottom()
{
    const double overflow = columnHeight() - mContentMask->rectHeight();
    mContainer->setY(overflow > 0 ? MASK_Y - overflow : MASK_Y);
}

void DialogServiceWin::sendDialogText()
{
    TextEntry* input = mDialogFooter->mDialogFooterText.txtDialog;
    const QString text = input->text();
    if (text.isEmpty() || m_sendingText)
        return;
    m_sendingText = true;
    m_resend.send(
        text, lifetime(), textLook(text), [this, text] { postText(text); },
        [this, text] {
            textSent(text);
            getDialogNew();
        },
        [this] { m_sendingText = false; });
}

bool DialogServiceWin::showsNewText(const QString& text) const
{
    const QList<DialogItem*> shown = rows();
    return std::any_of(shown.cbegin(), shown.cend(), [&](const DialogItem* row) {
        return qobject_cast<const DialogItemA*>(row) && row->txtContent && row->txtContent->text() == text &&
               !row->myItemID().isEmpty() && !m_shownBeforeSend.contains(row->myItemID());
    });
}

ResendCheck::Look DialogServiceWin::textLook(const QString& text) const
{
    // Already fetched by a poll, or among the messages after the cursor (on the server's clock).
    return [this, text](Lifetime life, const ResendCheck::Found& found, const std::function<void()>& failed) {
        if (showsNewText(text) || !m_dtNew.isKnown()) {
            found(showsNewText(text));
            return;
        }
        // The try is newer than what is shown: it is on the first page from the newest shown second.
        DialogEndpoints::messageHistoryNewer(
            m_itemId, m_dtNew.value(), 1, life,
            [text, before = m_shownBeforeSend, found](const MessageHistoryReply& reply) {
                const QList<DialogMessage> messages = reply.messages.value_or(QList<DialogMessage>());
                found(std::any_of(messages.cbegin(), messages.cend(), [&](const DialogMessage& m) {
                    return m.fromDoctor && m.type == DialogItem::TEXT && m.content == text && !m.id.isEmpty() &&
                           !before.contains(m.id);
                }));
            },
            failed);
    };
}

void DialogServiceWin::postText(const QString& text)
{
    m_shownBeforeSend = m_shownIds;
    WriteRequest::send(
        [uid = m_itemId, text](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            DialogEndpoints::addMessageText(uid, text, context, std::move(ok), std::move(fail));
        },
        {.reloadShown = [uid = m_itemId] { askNewMessagesOf(uid); }},
        {.lifetime = lifetime(),
         .saved = [this, text] { textSent(text); },
         // The input keeps its text.
         .failed =
             [this, text] {
                 m_sendingText = false;
                 m_resend.failed(text);
             }});
}

void DialogServiceWin::textSent(const QString& text)
{
    m_sendingText = false;
    TextEntry* input = mDialogFooter->mDialogFooterText.txtDialog;
    // What was typed while it went stays for the next send.
    if (input->text() == text)
        input->setText(QString());
    mDialogFooter->rejustText();
}

void DialogServiceWin::askNewMessagesOf(const QString& uid)
{
    auto* dialog = qobject_cast<DialogServiceWin*>(GlobalConstant::myDialogWin.data());
    if (dialog && dialog->m_itemId == uid)
        dialog->getDialogNew();
}

void DialogServiceWin::openCamera()
{
    if (ThirdLayerWin* layer = GlobalConstant::myThirdWin)
        m_subWindows.append(new CameraWin(layer, lifetime(), [this](const QString& file) { getMediaData(file); }));
}

void DialogServiceWin::getMediaData(const QString& file)
{
    // Stored even when the dialog closes meanwhile: the dialog open with the patient then shows it.
    PictureUpload::start(
        file, PictureUpload::toDialog(m_itemId), WriteRequest::outcomeLifetime(),
        [uid = m_itemId](const AcceptedReply&) { askNewMessagesOf(uid); }, PictureUpload::DecodeFailure::Toast);
}

void DialogServiceWin::onDialogVoiceMouseDown()
{
    if (m_voice->isRecording() || !m_voice->press())
        return;
    mDialogFooter->mDialogFooterVoice.mBnVoiceRecord->gotoFrame(2);
    if (!mVoice && GlobalConstant::myThirdWin)
        mVoice = new RecordingIndicator(GlobalConstant::myThirdWin);
    // A release anywhere, over the header too, or a cancelled touch ends the hold.
    if (Stage* stage = Stage::instance())
        m_release = stage->addReleaseListener(lifetime(), [this](QPointF) { onDialogVoiceMouseUp(); });
}

void DialogServiceWin::onDialogVoiceMouseUp()
{
    endHold();
    m_voice->release();
}

void DialogServiceWin::endHold()
{
    m_release.reset();
    mDialogFooter->mDialogFooterVoice.mBnVoiceRecord->gotoFrame(1);
    if (mVoice)
        mVoice->Dispose();
    mVoice = nullptr;
}

void DialogServiceWin::voiceSent(const QByteArray& mp3)
{
    for (qsizetype i = 0; i < m_unsent.size(); ++i)
        if (m_unsent[i].mp3 == mp3) {
            if (DialogItem* row = m_unsent[i].row) {
                m_rows.removeOne(row);
                row->Dispose();
            }
            m_unsent.removeAt(i);
            restack();
            break;
        }
    getDialogNew();
}

void DialogServiceWin::voiceFailed(const QByteArray& mp3)
{
    for (Unsent& unsent : m_unsent)
        if (unsent.mp3 == mp3) {
            unsent.sending = false;
            return;
        }
    // The recording is kept in a bubble of the doctor's that sends it again on a tap.
    const QString photo = GlobalConstant::myDoctorInfo ? GlobalConstant::myDoctorInfo->photo : QString();
    auto* row = new DialogItemA(QString(), QString(), photo, QString(), QString(), DialogItem::VOICE, mContainer);
    row->markUnsent([this, row] { resend(row); });
    m_unsent.append({row, mp3, false});
    m_rows.append(row);
    restack();
    if (columnHeight() > mContentMask->rectHeight()) {
        m_easing->stopBounce();
        scrollToBottom();
    }
}

void DialogServiceWin::resend(DialogItem* row)
{
    for (Unsent& unsent : m_unsent)
        if (unsent.row == row && !unsent.sending) {
            unsent.sending = true;
            m_voice->send(unsent.mp3);
            return;
        }
}

void DialogServiceWin::Dispose()
{
    autoLoadTimer.stop();
    if (HeaderWin* header = GlobalConstant::myHeaderWin)
        header->hideBackCaption();
    if (SecondLayerWin* layer = GlobalConstant::mySecondWin; layer && parentNode() == layer)
        layer->clearWin(this);
    else
        removeFromParent();
}

void DialogServiceWin::onRemoved()
{
    autoLoadTimer.stop();
    autoLoadTimer.onTick = {};
    if (m_easing)
        m_easing->Dispose();
    mDialogFooter->clearDialogTool();
    // A hold ends with the window: nothing of it is sent.
    endHold();
    if (m_voice) {
        m_voice->windowClosed();
        m_voice = nullptr;
    }
    m_unsent.clear();
    // A viewer or chooser over a closed dialog would belong to nothing.
    for (const QPointer<Node>& window : std::as_const(m_subWindows))
        if (window && !window->isReleased())
            window->removeFromParent();
    m_subWindows.clear();
    setAlpha(0);
}

#include "DialogServiceWin.h"

#include "SecondLayerWin.h"
#include "dialog/DialogFooter.h"
#include "dialog/DialogItemA.h"
#include "dialog/DialogItemB.h"
#include "dialog/MessageOutbox.h"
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
#include "static/input/Draft.h"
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
#include <memory>
#include <tuple>

namespace {

const QColor ChatBackground(0xee, 0xf1, 0xf3);
constexpr double MASK_Y = 0;
constexpr double MASK_GAP = 10;

double screenHeightUnits()
{
    // Converts the stage height into layout units and rounds up, so a fraction does not leave the
    // layout short of the screen's bottom.
    return std::ceil(GlobalConstant::myStageHeight / GlobalConstant::myScale);
}

} // namespace

DialogServiceWin::DialogServiceWin(const QString& itemid)
    : Node(GlobalConstant::mySecondWin.data()), m_itemId(itemid), m_dtHistory(Scheduler::instance()->currentDateTime()),
      autoLoadTimer(lifetime(), AUTO_LOAD_MS), m_kept(itemid)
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
    m_voice->newEntry = [this] { return newEntry(DialogItem::VOICE); };
    m_voice->onFailed = [this](const OutboxEntry& kept, const QByteArray& mp3) { showUnsent(kept, mp3); };

    DialogFooter* footer = mDialogFooter;
    footer->mDialogFooterText.txtDialog->setText(QString());
    // The input keeps what was typed for the patient, without a question on leaving.
    m_draft = new Draft(this, QStringLiteral("dialog/") + m_itemId, Draft::Leave::Keep);
    m_draft->bind(QStringLiteral("text"), footer->mDialogFooterText.txtDialog);
    footer->onSend = [this] { sendDialogText(); };
    footer->onRecordPress = [this] { onDialogVoiceMouseDown(); };
    footer->onRecordCancel = [this] { cancelVoiceHold(); };
    footer->onCamera = [this] { openCamera(); };
    footer->rejustText();
    footer->switchMode(DialogFooter::Mode::Text);
    setPos(0, 0);
    if (Stage* stage = Stage::instance())
        m_beforeFrame = stage->addBeforeFrameListener(lifetime(), [this] { keepNearRowsAwake(); });
    showKept();
    for (const OutboxEntry& kept : OutboxStore::of(m_itemId))
        showUnsent(kept, OutboxStore::body(kept.id));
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
    mContentMask = new Rect(GlobalConstant::MAIN_WIDTH, 0, Qt::transparent, this);
    mContentMask->setY(MASK_Y);
    // The column takes drags over all of the visible area, however few bubbles it has.
    m_hitArea = new Rect(GlobalConstant::MAIN_WIDTH, 0, Qt::transparent, mContainer);
    // Each message is a row of the list a screen reader reads.
    Accessibility::setRole(mContainer, Accessibility::Role::List);
    Accessibility::setRole(m_hitArea, Accessibility::Role::Hidden);
    mDialogFooter = new DialogFooter(this);
    mDialogFooter->setPos(0, height - DialogFooter::FOOTER_H - Theme::HeaderHeight);
    fitColumnAboveFooter();
    connect(mDialogFooter, &DialogFooter::coverChanged, this, [this] { fitColumnAboveFooter(); });
    // Toasts of the dialog sit above its input bar, not over the input and the record button.
    CommonInfoBall::keepClearOf(lifetime(), [footer = QPointer<Node>(mDialogFooter)] {
        return footer ? footer->mapToScreen(QPointF(0, 0)).y() : -1.0;
    });
}

// Hands out a copy without the rows that have been deleted; m_rows itself keeps their null entries
// until the next restack().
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
    const bool firstPage = m_curPage == 1;
    if (firstPage)
        dropKeptRows();
    if (reply.entries == 0) {
        if (firstPage)
            m_kept.replaceWithNewest({});
        m_isEnd = true;
        return;
    }
    QList<QPointer<DialogItem>> page;
    QList<DialogMessage> shown;
    for (qsizetype i = messages.size() - 1; i >= 0; --i)
        if (DialogItem* row = makeRow(messages.at(i))) {
            page.append(row);
            shown.prepend(messages.at(i));
        }
    if (firstPage)
        m_kept.replaceWithNewest(shown);
    else
        m_kept.addOlder(shown);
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
    // A page's rows far from view let go at once, before their pictures come.
    keepNearRowsAwake();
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
    QList<DialogMessage> shown;
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        ids.prepend(messages.at(i).id);
        m_dtNew.follow(messages.at(i).datetime);
        if (DialogItem* row = makeRow(messages.at(i))) {
            m_rows.append(row);
            shown.prepend(messages.at(i));
        }
    }
    const bool added = !shown.isEmpty();
    m_kept.addNewer(shown);
    // A full page may have more behind it, already shown or not: the next page follows at once.
    const bool more = m_dtNew.pageArrived(reply.entries, ids, pageAmount);
    if (added)
        showArrived();
    return more;
}

void DialogServiceWin::showArrived()
{
    restack();
    if (columnHeight() > mContentMask->rectHeight()) {
        m_easing->stopBounce();
        scrollToBottom();
    }
}

void DialogServiceWin::showKept()
{
    for (const DialogMessage& message : m_kept.messages())
        if (DialogItem* row = makeRow(message)) {
            m_rows.append(row);
            m_keptRows.append(row);
        }
    restack();
    if (columnHeight() > mContentMask->rectHeight())
        scrollToBottom();
}

void DialogServiceWin::dropKeptRows()
{
    // The first page replaces them in the same turn: no frame shows the dialog without them.
    for (const QPointer<DialogItem>& row : std::as_const(m_keptRows)) {
        if (!row)
            continue;
        m_rows.removeOne(row);
        m_shownIds.remove(row->myItemID());
        row->removeFromParent();
    }
    m_keptRows.clear();
}

DialogItem* DialogServiceWin::makeRow(const DialogMessage& message)
{
    const QString& id = message.id;
    if (!id.isEmpty() && m_shownIds.contains(id))
        return nullptr;
    if (!id.isEmpty())
        m_shownIds.insert(id);
    const DialogMessage& m = message;
    const QString name = m_rowTexts.shared(m.name);
    const QString photo = m_rowTexts.shared(m.photo);
    DialogItem* row = nullptr;
    if (m.fromDoctor)
        row = new DialogItemA(id, name, photo, m.content, m.datetime, m.type, mContainer);
    else
        row = new DialogItemB(id, name, photo, m.content, m.datetime, m.type, mContainer);
    // Only a picture opens a viewer; the other rows need no connection of their own.
    if (m.type == DialogItem::PICTURE)
        connect(row, &DialogItem::viewerOpened, this, [this](Node* viewer) { m_subWindows.append(viewer); });
    return row;
}

void DialogServiceWin::restack()
{
    m_rows.removeAll(nullptr);
    placeUnsent();
    double y = 0;
    for (const QPointer<DialogItem>& row : std::as_const(m_rows)) {
        row->setY(y);
        y += row->height();
    }
}

void DialogServiceWin::keepNearRowsAwake()
{
    const double band = mContentMask->rectHeight();
    const double top = MASK_Y - mContainer->y();
    for (const QPointer<DialogItem>& row : std::as_const(m_rows)) {
        if (!row)
            continue;
        const double above = top - (row->y() + row->height());
        const double below = row->y() - (top + band);
        const double distance = std::max({above, below, 0.0});
        if (distance <= AWAKE_MASKS * band)
            row->wake();
        else if (distance > SLEEP_MASKS * band)
            row->sleep();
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

void DialogServiceWin::fitColumnAboveFooter()
{
    const double overflow = columnHeight() - mContentMask->rectHeight();
    const bool atBottom = overflow <= 0 || mContainer->y() <= MASK_Y - overflow;
    const double maskHeight =
        screenHeightUnits() - MASK_Y - Theme::HeaderHeight - mDialogFooter->coveredHeight() - MASK_GAP;
    mContentMask->setSize(GlobalConstant::MAIN_WIDTH, maskHeight);
    m_hitArea->setSize(GlobalConstant::MAIN_WIDTH, maskHeight);
    // The newest bubble stays in view above the panel; a column read further up stays where it was.
    if (!m_easing)
        return; // still laying out: no bubbles yet
    if (atBottom) {
        m_easing->stopBounce();
        scrollToBottom();
    } else {
        m_easing->keepInRange();
    }
}

void DialogServiceWin::scrollToBottom()
{
    // A column of 900 behind a mask of 600 is moved to -300. The position is set at once, so
    // callers stop a running tween first.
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
    postText(text);
}

void DialogServiceWin::postText(const QString& text)
{
    MessageOutbox::send(
        newEntry(DialogItem::TEXT, text), {}, lifetime(), [this, text] { textSent(text); },
        [this, text](const OutboxEntry& kept, const QByteArray&) { textFailed(text, kept); },
        // Sent or kept in the outbox, the text is no longer the input's draft (the window may be gone).
        Draft::sendingFrom(this));
}

void DialogServiceWin::textSent(const QString& text)
{
    m_sendingText = false;
    TextEntry* input = mDialogFooter->mDialogFooterText.txtDialog;
    // What was typed while it went stays for the next send.
    if (input->text() == text)
        input->setText(QString());
    // A sent text is not offered again, even if the app dies within the second.
    m_draft->flush();
    mDialogFooter->rejustText();
}

void DialogServiceWin::textFailed(const QString& text, const OutboxEntry& kept)
{
    // Blanks are nothing to keep (the server said so): they stay in the input.
    if (text.trimmed().isEmpty()) {
        OutboxStore::remove(kept.id);
        m_sendingText = false;
        return;
    }
    // The bubble holds the text now.
    textSent(text);
    showUnsent(kept, {});
}

OutboxEntry DialogServiceWin::newEntry(int type, const QString& text) const
{
    OutboxEntry entry;
    entry.uid = m_itemId;
    entry.type = type;
    entry.text = text;
    entry.triedAt = Scheduler::instance()->currentDateTime().toString(DialogCursor::FORMAT);
    if (m_dtNew.isKnown()) {
        entry.after = m_dtNew.text();
        for (const DialogItem* row : rows())
            if (!row->myItemID().isEmpty() && row->myDateTime() >= entry.after)
                entry.seen.append(row->myItemID());
    }
    return entry;
}

void DialogServiceWin::askNewMessagesOf(const QString& uid)
{
    auto* dialog = qobject_cast<DialogServiceWin*>(GlobalConstant::myDialogWin.data());
    if (dialog && dialog->m_itemId == uid)
        dialog->getDialogNew();
}

void DialogServiceWin::openCamera()
{
    // The chooser lives in the third layer, not in this window, so it is kept in m_subWindows to
    // be removed along with the dialog.
    if (ThirdLayerWin* layer = GlobalConstant::myThirdWin)
        m_subWindows.append(new CameraWin(layer, lifetime(), [this](const QString& file) { getMediaData(file); }));
}

void DialogServiceWin::getMediaData(const QString& file)
{
    // Sent even when the dialog closes meanwhile: the dialog open with the patient then shows
    // it, or the outbox keeps it.
    PictureUpload::Sender<AcceptedReply> send = [entry = newEntry(DialogItem::PICTURE), window = lifetime(),
                                                 failed = [this](const OutboxEntry& kept, const QByteArray& jpeg) {
                                                     showUnsent(kept, jpeg);
                                                 }](const QByteArray& jpeg, Lifetime, ReplyOk<AcceptedReply>) {
        MessageOutbox::send(entry, jpeg, window, {}, failed);
    };
    PictureUpload::start(
        file, std::move(send), WriteRequest::outcomeLifetime(), [](const AcceptedReply&) {},
        PictureUpload::DecodeFailure::Toast);
}

void DialogServiceWin::onDialogVoiceMouseDown()
{
    // The button and the indicator change only once press() has accepted the hold; a refusal
    // leaves the footer as it was.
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
    // Drops the release listener first, then lets the sender finish. When the limit ends a hold,
    // only endHold() runs from here, so lifting the finger afterwards does not reach this method.
    endHold();
    m_voice->release();
}

void DialogServiceWin::cancelVoiceHold()
{
    endHold();
    m_voice->cancel();
}

// May run more than once, at the limit and again at removal: the listener is reset, and the
// indicator is disposed of only if there is one.
void DialogServiceWin::endHold()
{
    m_release.reset();
    mDialogFooter->mDialogFooterVoice.mBnVoiceRecord->gotoFrame(1);
    if (mVoice)
        mVoice->Dispose();
    mVoice = nullptr;
}

void DialogServiceWin::showUnsent(const OutboxEntry& kept, const QByteArray& body)
{
    const DialogItem::Unsent how = kept.rejected ? DialogItem::Unsent::Delete : DialogItem::Unsent::Resend;
    if (Unsent* unsent = unsentOf(kept.id)) {
        unsent->entry = kept;
        unsent->sending = false;
        if (unsent->row)
            unsent->row->markUnsent(how, [this, row = unsent->row.data()] { tapUnsent(row); });
        return;
    }
    DialogItem* row = makeUnsentRow(kept, body);
    row->markUnsent(how, [this, row] { tapUnsent(row); });
    m_unsent.append({row, kept, body, false});
    m_rows.append(row);
    restack();
    if (columnHeight() > mContentMask->rectHeight()) {
        m_easing->stopBounce();
        scrollToBottom();
    }
}

DialogItem* DialogServiceWin::makeUnsentRow(const OutboxEntry& entry, const QByteArray& body)
{
    const QString photo = GlobalConstant::myDoctorInfo ? GlobalConstant::myDoctorInfo->photo : QString();
    auto* row = new DialogItemA(QString(), QString(), photo, entry.text, QString(), entry.type, mContainer);
    if (entry.type == DialogItem::PICTURE)
        row->showPicture(QImage::fromData(body));
    return row;
}

void DialogServiceWin::tapUnsent(DialogItem* row)
{
    const auto at = std::find_if(m_unsent.begin(), m_unsent.end(), [row](const Unsent& u) { return u.row == row; });
    if (at == m_unsent.end() || at->sending)
        return;
    if (at->entry.rejected) {
        const QString id = at->entry.id;
        OutboxStore::remove(id);
        dropUnsent(id);
        return;
    }
    at->sending = true;
    const OutboxEntry entry = at->entry;
    // One check a try: the send step holds it for as long as its look runs. Only a text can
    // be found on the server (by its text): a recording or a picture goes again.
    auto check = std::make_shared<ResendCheck>();
    if (entry.unsure && entry.type == DialogItem::TEXT)
        check->assumeUnsure(entry.id);
    check->send(
        entry.id, lifetime(), lookFor(entry), [this, entry, body = at->body, check] { resend(entry, body); },
        [this, id = entry.id] {
            OutboxStore::remove(id);
            dropUnsent(id);
            getDialogNew();
        },
        [this, id = entry.id] {
            if (Unsent* unsent = unsentOf(id))
                unsent->sending = false;
        });
}

void DialogServiceWin::resend(const OutboxEntry& entry, const QByteArray& body)
{
    MessageOutbox::send(
        entry, body, lifetime(), [this, id = entry.id] { dropUnsent(id); },
        [this](const OutboxEntry& kept, const QByteArray& sentBody) { showUnsent(kept, sentBody); });
}

void DialogServiceWin::dropUnsent(const QString& id)
{
    for (qsizetype i = 0; i < m_unsent.size(); ++i)
        if (m_unsent[i].entry.id == id) {
            if (DialogItem* row = m_unsent[i].row) {
                m_rows.removeOne(row);
                row->Dispose();
            }
            m_unsent.removeAt(i);
            restack();
            return;
        }
}

DialogServiceWin::Unsent* DialogServiceWin::unsentOf(const QString& id)
{
    for (Unsent& unsent : m_unsent)
        if (unsent.entry.id == id)
            return &unsent;
    return nullptr;
}

bool DialogServiceWin::isUnsentRow(const DialogItem* row) const
{
    return std::any_of(m_unsent.cbegin(), m_unsent.cend(), [row](const Unsent& u) { return u.row == row; });
}

void DialogServiceWin::placeUnsent()
{
    QList<const Unsent*> waiting;
    for (const Unsent& unsent : std::as_const(m_unsent))
        if (unsent.row)
            waiting.append(&unsent);
    if (waiting.isEmpty())
        return;
    // Tried before the dialog showed anything: last.
    std::stable_sort(waiting.begin(), waiting.end(), [](const Unsent* a, const Unsent* b) {
        const auto key = [](const Unsent* u) {
            return std::tuple(u->entry.after.isEmpty(), u->entry.after, u->entry.triedAt);
        };
        return key(a) < key(b);
    });
    QList<QPointer<DialogItem>> placed;
    QStringList placedAt; // each placed row's second: a message's own, an unsent bubble's try
    for (const QPointer<DialogItem>& row : std::as_const(m_rows))
        if (!isUnsentRow(row)) {
            placed.append(row);
            placedAt.append(row->myDateTime());
        }
    for (const Unsent* unsent : std::as_const(waiting)) {
        const QString& after = unsent->entry.after;
        qsizetype at = placed.size();
        if (!after.isEmpty()) {
            at = 0;
            for (qsizetype i = 0; i < placed.size(); ++i)
                if (placedAt.at(i) <= after)
                    at = i + 1;
        }
        placed.insert(at, unsent->row);
        placedAt.insert(at, after);
    }
    m_rows = placed;
}

ResendCheck::Look DialogServiceWin::lookFor(const OutboxEntry& entry) const
{
    return [this, entry](Lifetime life, const ResendCheck::Found& found, const std::function<void()>& failed) {
        // Without a second to look from, nothing tells: it goes again.
        if (entry.after.isEmpty()) {
            found(false);
            return;
        }
        const QList<DialogItem*> shown = rows();
        if (std::any_of(shown.cbegin(), shown.cend(), [&](const DialogItem* row) {
                return entry.mayBeStored(qobject_cast<const DialogItemA*>(row) != nullptr, row->myType(),
                                         row->myContent(), row->myItemID(), row->myDateTime());
            })) {
            found(true);
            return;
        }
        // The try is at or after its second: on the first page from there.
        DialogEndpoints::messageHistoryNewer(
            m_itemId, DialogCursor::parse(entry.after), 1, life,
            [entry, found](const MessageHistoryReply& reply) {
                const QList<DialogMessage> messages = reply.messages.value_or(QList<DialogMessage>());
                found(std::any_of(messages.cbegin(), messages.cend(), [&](const DialogMessage& m) {
                    return entry.mayBeStored(m.fromDoctor, m.type, m.content, m.id, m.datetime);
                }));
            },
            failed);
    };
}

void DialogServiceWin::Dispose()
{
    autoLoadTimer.stop();
    if (HeaderWin* header = GlobalConstant::myHeaderWin)
        header->hideBackCaption();
    // While the window is a child of the second layer, that layer closes it; otherwise it removes
    // itself. The clean-up is in onRemoved().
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

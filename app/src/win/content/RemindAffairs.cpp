/*
 * Keeps four reminder cards up to date from a single notification reply that carries all their
 * counts. Timer ticks and live events both lead to requestReminders(), which also restarts the
 * timer; m_pending and m_again turn events that arrive during a request into one follow-up. Fresh
 * and kept replies meet in showReminders(), which updates the cards, the footer's numbers and the
 * warning address. Taps either switch to another tab's first list or open the warning page.
 */
#include "RemindAffairs.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/net/Endpoints.h"
#include "static/net/KeptReplies.h"
#include "static/net/LiveEvents.h"
#include "static/net/OfflineState.h"
#include "static/theme/Theme.h"
#include "static/widgets/RowGrowth.h"
#include "time/Timer.h"
#include "win/BrowserWin.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/content/PageWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <utility>

namespace {

// These index both m_cards and REMINDERS, so the table's rows must stay in this order.
constexpr int MESSAGE = 0, NEW_BOOKING = 1, QUEUED_BOOKING = 2, BLOOD_PRESSURE = 3;
// The consultation and booking tabs open on their first list, marked first in their top bar.
constexpr int FIRST_MARKER = 1, FIRST_LIST = 0;

constexpr double CARD_TOP = 11;
constexpr double CARD_WIDTH = GlobalConstant::MAIN_WIDTH - 2 * Theme::Margin;
constexpr double BADGE_SIZE = 72;
constexpr double ICON_SIZE = 44;
constexpr double CHEVRON_SIZE = 32;
constexpr double TEXT_X = 120;

// One reminder: its look and how the reply's count becomes its text.
struct ReminderKind {
    const char* icon;
    const char* title;
    // A pointer to a member of the reply, which lets one loop read a different count for each
    // card.
    QString NotificationReply::*count;
    const char* before;
    const char* after;
};

constexpr std::array<ReminderKind, 4> REMINDERS{{
    {"remind-message", "未读咨询", &NotificationReply::newMessages, "您有 ", " 个咨询未查看"},
    {"remind-booking", "新增预约", &NotificationReply::newBookings, "今天内您有 ", " 个新增预约单"},
    {"remind-video", "待执行视频问诊", &NotificationReply::queuedBookings, "今天内您有 ", " 个待执行视频问诊"},
    {"remind-pressure", "血压预警", &NotificationReply::newWarnings, "您有 ", " 条血压预警提示，请点击查看"},
}};

QUrl icon(const char* name)
{
    return QUrl(QStringLiteral("qrc:/icons/%1.svg").arg(QLatin1String(name)));
}

} // namespace

RemindAffairs::RemindAffairs(double maskHeight, Node* parent) : ListContent(maskHeight, parent)
{
    double top = CARD_TOP;
    for (int index = 0; index < int(m_cards.size()); ++index) {
        m_cards[index] = buildCard(index, top);
        // Uses the built height, not CARD_HEIGHT, so a card that grew pushes the later ones down.
        // Without growth the tops are 11, 151, 291 and 431.
        top += m_cards[index].button->height() + CARD_GAP;
    }
    messageTxt = m_cards[MESSAGE].text;
    newBookingTxt = m_cards[NEW_BOOKING].text;
    queuedBookingTxt = m_cards[QUEUED_BOOKING].text;
    bloodPressTxt = m_cards[BLOOD_PRESSURE].text;
    messageBn = m_cards[MESSAGE].button;
    newBookingBn = m_cards[NEW_BOOKING].button;
    queuedBookingBn = m_cards[QUEUED_BOOKING].button;
    bloodpressBn = m_cards[BLOOD_PRESSURE].button;

    // The cards move with the finger: a press of any length opens, the end of a drag does not.
    const auto openBookings = [] {
        openTab(ContentWin::VIDEO_PAGE, GlobalConstant::myVideoWin, &FooterWin::clickVideoBn);
    };
    const auto openReplies = [] {
        openTab(ContentWin::REPLY_PAGE, GlobalConstant::myReplyWin, &FooterWin::clickReplyBn);
    };
    new TapTest(messageBn, openReplies, TapTest::Rule::Button);
    new TapTest(newBookingBn, openBookings, TapTest::Rule::Button);
    new TapTest(queuedBookingBn, openBookings, TapTest::Rule::Button);
    new TapTest(
        bloodpressBn, [this] { openWarningPage(); }, TapTest::Rule::Button);

    m_timer.onTick = [this] {
        requestReminders();
        if (onPoll)
            onPoll();
    };
    followLiveEvents();
    // The kept counts go up before the request is sent, so the cards need not wait for the
    // network.
    showKeptReminders();
    requestReminders();
}

void RemindAffairs::followLiveEvents()
{
    const LiveEvents* hub = &LiveEvents::hub();
    // As the context of each connection below, this object ends them when it is destroyed, so no
    // handler outlives it with a stale `this`.
    const QObject* life = lifetime().object();
    const auto ask = [this] { askAtOnce(); };
    connect(hub, &LiveEvents::bookingsChanged, life, ask);
    connect(hub, &LiveEvents::warningsChanged, life, ask);
    connect(hub, &LiveEvents::countsChanged, life, ask);
    connect(hub, &LiveEvents::resync, life, ask);
    connect(&OfflineState::hub(), &OfflineState::back, life, ask);
    // The kept replies are tried again at sign-in, for the case where the constructor's attempt
    // found nothing to show.
    connect(&KeptReplies::hub(), &KeptReplies::signedIn, life, [this] { showKeptReminders(); });
}

void RemindAffairs::askAtOnce()
{
    // The reply under way may predate the event, so one more request must follow it. The flag does
    // not count: three events during one request still cause a single follow-up.
    if (m_pending)
        m_again = true;
    else
        requestReminders();
}

void RemindAffairs::requestReminders()
{
    // Restarted on every send, so the next request goes POLL_MS after this one.
    if (m_timer.isRunning())
        m_timer.reset();
    // Set before the send, so that an answer arriving within the call itself would still leave the
    // flag cleared.
    m_pending = true;
    Endpoints::doctorNotification(
        Endpoints::NotificationFrom::Home, lifetime(),
        [this](const NotificationReply& reply) {
            showReminders(reply);
            answered();
        },
        [this] { answered(); });
    // The constructor's first request starts the polling through this line; there is no separate
    // start.
    m_timer.start();
}

void RemindAffairs::showKeptReminders()
{
    // Once any reply has been shown, older kept counts must not overwrite it.
    if (m_hasShown)
        return;
    // This request leaves m_pending alone and does not call answered(), since it is not part of
    // the polling. It has no failure handler either: the placeholder text simply stays.
    KeptReplies::replay([this] {
        Endpoints::doctorNotification(Endpoints::NotificationFrom::Home, lifetime(),
                                      [this](const NotificationReply& reply) { showReminders(reply); });
    });
}

void RemindAffairs::answered()
{
    m_pending = false;
    // Runs after success and failure alike, so a failed request does not hold back the follow-up.
    // The exchange clears the flag before sending; otherwise each answer would trigger another
    // request.
    if (std::exchange(m_again, false))
        requestReminders();
}

void RemindAffairs::showReminders(const NotificationReply& reply)
{
    m_hasShown = true;
    // The footer may not exist, in which case only the cards are updated.
    if (FooterWin* footer = GlobalConstant::myFooterWin) {
        footer->messageNum = reply.newMessageCount;
        footer->newBookingNum = reply.newBookingCount;
    }
    for (int index = 0; index < int(m_cards.size()); ++index) {
        const ReminderKind& kind = REMINDERS[index];
        // Reads as reply.*(kind.count). With newMessages "3" the first card says "您有 3 个咨询未查看".
        m_cards[index].text->setText(QString::fromUtf8(kind.before) + reply.*kind.count +
                                     QString::fromUtf8(kind.after));
    }
    // Overwritten by each reply, even with an empty address, after which a tap on the warning card
    // opens nothing.
    warningURL = reply.warningUrl;
}

void RemindAffairs::openWarningPage() const
{
    if (warningURL.isEmpty())
        return;
    BrowserWin::open(GlobalConstant::myTopmostMc, warningURL, BrowserWin::Navigation::Shown);
}

void RemindAffairs::openTab(int page, const WindowSlot<PageWin>& pageWin, void (FooterWin::*press)())
{
    // Has to come first: showing the page is what fills `pageWin`. The slot is passed by reference
    // and read only afterwards, so a page made by this call is found on the first visit too.
    if (ContentWin* content = GlobalConstant::myContentWin)
        content->setContentPage(page);
    if (PageWin* shown = pageWin)
        shown->selectSubList(FIRST_MARKER, FIRST_LIST);
    if (FooterWin* footer = GlobalConstant::myFooterWin)
        (footer->*press)();
}

RemindAffairs::Card RemindAffairs::buildCard(int index, double top)
{
    const ReminderKind& kind = REMINDERS[index];
    auto* card = new Rect(CARD_WIDTH, CARD_HEIGHT, Theme::Card, this);
    card->setRadius(Theme::Radius);
    card->setBorder(1, Theme::Line);
    card->setPos(Theme::Margin, top);
    auto* badge = new Rect(BADGE_SIZE, BADGE_SIZE, Theme::BrandLight, card);
    badge->setRadius(BADGE_SIZE / 2);
    auto* picture = new Picture(icon(kind.icon), ICON_SIZE, ICON_SIZE, card);

    auto* title = new Label(QString::fromUtf8(kind.title), Theme::FontBody, Theme::Text, card);
    title->setBold(true);
    title->setPos(TEXT_X, 20);
    // The reply's count replaces this once the first reply is in.
    auto* text = new Label(QStringLiteral("正在获取提醒…"), Theme::FontSmall, Theme::TextMuted, card);
    text->setServerKind(ServerText::Kind::Field);
    // The text ends 72 before the card's right edge and the chevron begins 56 before it, which
    // leaves 16 between them.
    text->setElideWidth(CARD_WIDTH - TEXT_X - CHEVRON_SIZE - 40);
    text->setPos(TEXT_X, 68);
    // The count's line keeps the height of the placeholder's: both are one elided line.
    const double height = CARD_HEIGHT + RowGrowth::stack({title, text});
    // The card starts at its design height and is resized here, because the growth is known only
    // once both labels have their text and widths.
    card->setSize(CARD_WIDTH, height);

    // Everything beside the text is centred on the grown height. At 120 the badge sits at y 24 and
    // the icon, 14 further in, at 38.
    const double badgeY = (height - BADGE_SIZE) / 2;
    badge->setPos(24, badgeY);
    picture->setPos(24 + (BADGE_SIZE - ICON_SIZE) / 2, badgeY + (BADGE_SIZE - ICON_SIZE) / 2);

    auto* chevron = new Picture(icon("remind-chevron"), CHEVRON_SIZE, CHEVRON_SIZE, card);
    chevron->setPos(CARD_WIDTH - CHEVRON_SIZE - 24, (height - CHEVRON_SIZE) / 2);

    // The constructor reads this height back to place the next card, so it must equal the card's
    // own.
    auto* button = new TouchArea(CARD_WIDTH, height, card);
    return {text, button};
}

void RemindAffairs::onRemoved()
{
    // The buttons are disarmed before the children are removed, so a press still in progress
    // cannot start an action.
    for (const Card& card : m_cards) {
        card.button->onPress = {};
        card.button->setActive(false);
    }
    setAlpha(0);
    removeChildren();
}

/*
 * Draws the tab bar and turns a press on a tab into a page change. The click methods and the touch
 * areas all lead to press, which changes the tabs' looks, has ContentWin show the page, may ask
 * the server for new counts, refreshes the two badges and reports the page. The table TABS holds
 * what differs between the tabs; its index is the page id, which is also the tab's place in the
 * bar and its index in m_tabs and m_areas. The counts are public fields that others may write, and
 * showBadge puts them on screen at the next press.
 */
#include "FooterWin.h"

#include "display/Accessibility.h"

#include "display/Frames.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/net/Endpoints.h"
#include "static/theme/Theme.h"
#include "win/ContentWin.h"

#include <QPointer>

namespace {

constexpr double ICON_Y = 16;
constexpr double CAPTION_Y = 70;
constexpr double BADGE_Y = 6;
constexpr double BADGE_PADDING = 9;

// What each tab does when pressed and how it looks; indexed by page id.
struct TabKind {
    const char* icon;
    const char* caption;
    int selectedFrame; // the home tab is drawn the other way round
    bool asksCounts;
    bool hidesMessage;
    bool hidesBooking;
    const char* statQuery;
};

// The rows must stay in the order of ContentWin's page ids, since every lookup is TABS[page]. The
// home row has 1 as its selected frame where the others have 2.
constexpr std::array<TabKind, FooterWin::TAB_COUNT> TABS{{
    {"column", "专栏", 2, true, false, false, "?column=Article"},
    {"reply", "咨询", 2, false, true, false, "?column=Consult"},
    {"remind", "诊所", 1, true, false, false, "?column=Remind"},
    {"video", "预约", 2, true, false, true, "?column=Booking"},
    {"personal", "我的", 2, false, false, false, "?column=Personal"},
}};

int selectedFrame(int page)
{
    return TABS[page].selectedFrame;
}

int unselectedFrame(int page)
{
    // The frames are numbered 1 and 2, so 3 minus one gives the other: 2 becomes 1, and 1 becomes
    // 2 for the home tab.
    return 3 - selectedFrame(page);
}

} // namespace

FooterWin::FooterWin()
{
    GlobalConstant::myFooterWin = this;
    setPos(0, 0);
    buildBar();
    for (int page = 0; page < TAB_COUNT; ++page)
        m_tabs[page] = buildTab(page);
    columnBn = m_tabs[ContentWin::COLUMN_PAGE];
    replyBn = m_tabs[ContentWin::REPLY_PAGE];
    remindBn = m_tabs[ContentWin::HOME_PAGE];
    videoBn = m_tabs[ContentWin::VIDEO_PAGE];
    personalBn = m_tabs[ContentWin::PERSONAL_PAGE];

    m_message = buildBadge(ContentWin::REPLY_PAGE);
    message = m_message.node;
    messageNumTxt = m_message.number;
    m_video = buildBadge(ContentWin::VIDEO_PAGE);
    video = m_video.node;
    bookingNum = m_video.number;

    // Needs all the touch areas, so it comes after the loop that builds the tabs.
    setTabsActive(true);
    showBadge(m_message, messageNum);
    showBadge(m_video, newBookingNum);
}

void FooterWin::clickColumnBn()
{
    press(ContentWin::COLUMN_PAGE);
}

void FooterWin::clickReplyBn()
{
    press(ContentWin::REPLY_PAGE);
}

void FooterWin::clickRemindBn()
{
    press(ContentWin::HOME_PAGE);
}

void FooterWin::clickVideoBn()
{
    press(ContentWin::VIDEO_PAGE);
}

void FooterWin::clickPersonalBn()
{
    press(ContentWin::PERSONAL_PAGE);
}

void FooterWin::setFrameJump(int frameId)
{
    if (frameId < 0 || frameId >= TAB_COUNT)
        return;
    for (int page = 0; page < TAB_COUNT; ++page)
        m_tabs[page]->gotoFrame(page == frameId ? selectedFrame(page) : unselectedFrame(page));
}

// The one path for every tab change. The looks change first, then the content; without a
// ContentWin the footer still switches its own look, badges and report.
void FooterWin::press(int page)
{
    // Shortcuts of other pages may still call in while the frame is being taken down.
    if (isReleased())
        return;
    const TabKind& tab = TABS[page];
    setFrameJump(page);
    if (ContentWin* content = GlobalConstant::myContentWin)
        content->initContentWin(page);
    // The consultation and personal tabs make no request, so the stored counts stay as they are
    // after pressing them.
    if (tab.asksCounts)
        requestCounts();
    // The badges show what was stored before this press; its own request only
    // updates the counts for the next one.
    showBadge(m_message, tab.hidesMessage ? 0 : messageNum);
    // Hiding a badge does not clear its count. With messageNum at 3, pressing the consultation tab
    // hides the badge, and pressing home shows 3 again unless a newer count has been stored.
    showBadge(m_video, tab.hidesBooking ? 0 : newBookingNum);
    GlobalConstant::statWeb(QString::fromLatin1(tab.statQuery));
}

void FooterWin::requestCounts()
{
    // The reply writes to this footer, so its lifetime goes along with the request.
    Endpoints::doctorNotification(Endpoints::NotificationFrom::Footer, lifetime(),
                                  [this](const NotificationReply& reply) {
                                      messageNum = reply.newMessageCount;
                                      newBookingNum = reply.newBookingCount;
                                  });
}

// A count of zero or less empties and hides the badge. Otherwise the pill widens with the number
// but never gets narrower than it is high: a number 8 wide needs 8 + 18 = 26 and gets 30, one 25
// wide gets 43.
void FooterWin::showBadge(const Badge& badge, int count)
{
    const bool shown = count > 0;
    // The text is set first because the width below is measured from it.
    badge.number->setText(shown ? QString::number(count) : QString());
    badge.node->setVisible(shown);
    if (!shown)
        return;
    const double width = std::max(BADGE_HEIGHT, badge.number->textWidth() + 2 * BADGE_PADDING);
    badge.pill->setSize(width, BADGE_HEIGHT);
    badge.number->setPos((width - badge.number->textWidth()) / 2, (BADGE_HEIGHT - badge.number->textHeight()) / 2);
}

void FooterWin::buildBar()
{
    auto* bar = new Rect(GlobalConstant::MAIN_WIDTH, Theme::FooterHeight, Theme::Card, this);
    bar->swallowTouches();
    new Rect(GlobalConstant::MAIN_WIDTH, 1, Theme::Line, this);
}

Frames* FooterWin::buildTab(int page)
{
    auto* tab = new Frames(this);
    tab->setPos(page * TAB_WIDTH, 0);
    // Frames are added in the order of their numbers, and the selected look goes to the number
    // that TABS names, so gotoFrame needs no special case for the home tab.
    for (int frame = 1; frame <= 2; ++frame)
        tab->addFrame(buildLook(page, frame == selectedFrame(page)));
    auto* area = new TouchArea(TAB_WIDTH, Theme::FooterHeight, tab);
    area->onClick = [this, page] { press(page); };
    Accessibility::setRole(area, Accessibility::Role::Tab);
    Accessibility::setName(area, [this, page] { return spokenName(page); });
    // Worked out from the current frame each time it is asked, so setFrameJump has no second state
    // to keep in step.
    Accessibility::setChecked(area, [this, page] { return m_tabs[page]->currentFrame() == selectedFrame(page); });
    m_areas[page] = area;
    return tab;
}

Node* FooterWin::buildLook(int page, bool selected)
{
    const TabKind& tab = TABS[page];
    auto* look = new Node();
    // The selected look has its own picture: footer-column-on.svg beside footer-column.svg.
    const QString icon = QStringLiteral("qrc:/icons/footer-%1%2.svg")
                             .arg(QLatin1String(tab.icon), selected ? QStringLiteral("-on") : QString());
    auto* picture = new Picture(QUrl(icon), ICON_SIZE, ICON_SIZE, look);
    picture->setPos((TAB_WIDTH - ICON_SIZE) / 2, ICON_Y);
    auto* caption =
        new Label(QString::fromUtf8(tab.caption), Theme::FontTiny, selected ? Theme::Brand : Theme::TextMuted, look);
    // The caption may grow only as far as the bar's lower edge, and is centred after that with its
    // final width.
    caption->growNoTallerThan(Theme::FooterHeight - CAPTION_Y);
    caption->setPos((TAB_WIDTH - caption->textWidth()) / 2, CAPTION_Y);
    return look;
}

QString FooterWin::spokenName(int page) const
{
    const QString caption = Accessibility::captionOf(m_areas[page]);
    // For tabs without a badge this picks m_video as well; the counted flag below keeps it from
    // being used. The null check covers a name asked for before the constructor has built the
    // badges.
    const Badge& badge = page == ContentWin::REPLY_PAGE ? m_message : m_video;
    const bool counted = page == ContentWin::REPLY_PAGE || page == ContentWin::VIDEO_PAGE;
    if (!counted || !badge.node || !badge.node->isVisible())
        return caption;
    const QString unit = page == ContentWin::REPLY_PAGE ? QStringLiteral("条未读") : QStringLiteral("个新预约");
    return caption + QStringLiteral("，") + badge.number->text() + unit;
}

FooterWin::Badge FooterWin::buildBadge(int page)
{
    auto* node = new Node(this);
    // The tab's name says the count.
    Accessibility::setRole(node, Accessibility::Role::Hidden);
    // At the icon's top-right corner, overlapping it a little.
    node->setPos(page * TAB_WIDTH + (TAB_WIDTH + ICON_SIZE) / 2 - BADGE_HEIGHT / 2, BADGE_Y);
    auto* pill = new Rect(BADGE_HEIGHT, BADGE_HEIGHT, Theme::Accent, node);
    pill->setRadius(BADGE_HEIGHT / 2);
    auto* number = new Label(QString(), Theme::FontTiny, Theme::TextOnBrand, node);
    number->setBold(true);
    return {node, pill, number};
}

void FooterWin::setTabsActive(bool active)
{
    for (TouchArea* area : m_areas)
        area->setActive(active);
}

// The touch areas are switched off while they are still in the tree, before removeChildren takes
// the tabs and badges out.
void FooterWin::onRemoved()
{
    setTabsActive(false);
    setAlpha(0);
    removeChildren();
}

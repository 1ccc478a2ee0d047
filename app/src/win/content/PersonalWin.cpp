/*
 * Builds the personal tab and carries out what its entries start, from web pages to signing out.
 * The constructor makes the profile card and the entries inside one scrolling node, fills in the
 * profile, then connects the taps, so the buttons must exist before the TapTests. Signing out runs
 * in a fixed order: askToSignOut() confirms, actionLoginOut() closes the running services, and
 * restartSignIn() swaps the main frame for the sign-in phase. That last step works on the shared
 * GlobalConstant pointers and not on the page.
 */
#include "PersonalWin.h"

#include "ColumnWin.h"
#include "Main.h"
#include "MoreSettingsWin.h"
#include "ProfileBlock.h"
#include "RemindTop.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "login/RememberedSignIn.h"
#include "main/MainForm.h"
#include "static/CommonInfoBall.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/net/Endpoints.h"
#include "static/net/LiveChannel.h"
#include "static/net/OfflineState.h"
#include "static/theme/Theme.h"
#include "store/AccountData.h"
#include "win/BrowserWin.h"
#include "win/ConfirmWin.h"
#include "win/ContentWin.h"
#include "win/content/bg/CommonBg.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QUrl>

namespace {

constexpr double PHOTO_Y = 45;
constexpr double CHEVRON_SIZE = 28;

const QString LATEST_VERSION = QStringLiteral("已经是最新版本");

using Navigation = BrowserWin::Navigation;

} // namespace

PersonalWin::PersonalWin(ContentWin* content)
{
    GlobalConstant::myPersonalWin = this;
    // The page is built with or without a content window; without one it simply has no parent.
    if (content)
        content->addChild(this);
    // Made first, so that it lies beneath the entries added after it.
    new CommonBg(this);
    // On a screen shorter than the column the whole page scrolls under the header.
    m_content = new Node(this);
    new Rect(GlobalConstant::MAIN_WIDTH, CommonBg::pageHeight(), Qt::transparent, m_content);
    buildProfileCard();
    buildEntries();
    // The mask belongs to the page and not to m_content, so it stays in place while the content
    // scrolls.
    auto* mask = new Rect(GlobalConstant::MAIN_WIDTH, CommonBg::pageHeight(), Qt::transparent, this);
    new EasingAction(m_content, mask);
    // Covers a profile that arrived before this page was made; a later one comes through a
    // separate call.
    setDoctorInfo();

    // Pages of the service open in the in-app browser: the doctor's own ones in
    // the third layer without history buttons, the agreement above everything with them.
    new TapTest(
        columnBn, [] { RemindTop::openColumnList(ColumnWin::BLOG_MARKER, ColumnWin::BLOG_LIST); },
        TapTest::Rule::Button);
    // The address is read from GlobalConstant when the tap comes, not when the page is built. The
    // other web entries do the same.
    new TapTest(
        myInfoBn, [] { BrowserWin::open(GlobalConstant::myThirdWin, GlobalConstant::nInfoUrl, Navigation::Hidden); },
        TapTest::Rule::Button);
    new TapTest(
        sataBn,
        [] {
            BrowserWin::open(GlobalConstant::myThirdWin, statisticsAddress(GlobalConstant::myDoctorID),
                             Navigation::Hidden);
        },
        TapTest::Rule::Button);
    new TapTest(
        callBn, [] { BrowserWin::open(GlobalConstant::myThirdWin, GlobalConstant::nContactUrl, Navigation::Hidden); },
        TapTest::Rule::Button);
    new TapTest(
        serviceBn,
        [] { BrowserWin::open(GlobalConstant::myTopmostMc, GlobalConstant::nAgreementURL, Navigation::Shown); },
        TapTest::Rule::Button);
    new TapTest(
        verBn, [this] { checkVersion(); }, TapTest::Rule::Button);
    new TapTest(
        moreBn, [this] { openMoreSettings(); }, TapTest::Rule::Button);
    new TapTest(
        logoutBn, [this] { askToSignOut(); }, TapTest::Rule::Button);
    setButtonsActive(true);
}

// Percent-encoding keeps the id a single value: "a&b" becomes "?uuid=a%26b".
QString PersonalWin::statisticsAddress(const QString& doctorId)
{
    // The id goes into a query: a character such as '&' or '#' must not end it.
    return GlobalConstant::nDataUrl + QStringLiteral("?uuid=") + QString::fromLatin1(QUrl::toPercentEncoding(doctorId));
}

void PersonalWin::setDoctorInfo()
{
    // The block is a temporary made from the page's node pointers, so buildProfileCard() must have
    // run before.
    if (const std::optional<DoctorInfoReply>& info = GlobalConstant::myDoctorInfo)
        ProfileBlock{mPhoto, txtName, txtTitle, txtHospital, fansTxt}.show(*info, m_picture);
}

// Compares with the version held in GlobalConstant at this moment; no request is sent from here,
// so the user gets an answer at once.
void PersonalWin::checkVersion()
{
    if (Main::isNewerVersion(GlobalConstant::newVersion, GlobalConstant::VERSION))
        Main::offerDownload();
    else
        CommonInfoBall::show(LATEST_VERSION);
}

void PersonalWin::openMoreSettings()
{
    // A second tap while the window is open does nothing, and neither does a tap without a main
    // frame.
    if (moreSettings || !GlobalConstant::myMainForm)
        return;
    // The callback empties the member so that the entry can open a window again. It captures the
    // page, hence the guard tied to the page's lifetime.
    moreSettings = new MoreSettingsWin(lifetime().guard([this] { moreSettings = nullptr; }));
}

bool PersonalWin::closeMoreSettings()
{
    // The member is empty until openMoreSettings() makes a window, and again once that window's
    // callback has run.
    if (!moreSettings)
        return false;
    moreSettings->clearWin();
    return true;
}

void PersonalWin::askToSignOut()
{
    // Nothing is signed out yet; the guarded callback does that after the user confirms, and it is
    // bound to the page's lifetime because it captures this.
    ConfirmWin::show(GlobalConstant::myStage,
                     QStringLiteral("您将退出") + GlobalConstant::APP_NAME + QStringLiteral("？"),
                     lifetime().guard([this] { actionLoginOut(); }));
}

void PersonalWin::actionLoginOut()
{
    // A second call, for example from another confirmation, must not repeat the logout. The flag
    // is not set back, as this page goes away with the frame.
    if (m_signingOut)
        return;
    m_signingOut = true;
    // The entries stay dead while the stored sign-in is being forgotten, so no window opens over a
    // page about to go.
    setButtonsActive(false);
    LiveChannel::close();
    AccountData::leave();
    OfflineState::hub().reset();
    // The doctor's id is still set at this point; restartSignIn() clears it later.
    Endpoints::doctorLogout();
    // The new login screen reads the remembered sign-in at once: it must be gone by then.
    RememberedSignIn::forget(lifetime(), [] { restartSignIn(); });
}

// Static because removing the main frame takes this page with it; nothing here may touch a member.
void PersonalWin::restartSignIn()
{
    // The next doctor's requests and pages must not carry this one's id or profile.
    GlobalConstant::myDoctorID.clear();
    GlobalConstant::myDoctorInfo.reset();
    // The old frame goes before initLogin() starts the next phase, and the shared pointer is
    // emptied in between so that later code finds no frame.
    if (MainForm* form = GlobalConstant::myMainForm)
        form->removeFromParent();
    GlobalConstant::myMainForm = nullptr;
    if (Main* main = GlobalConstant::myMain)
        main->initLogin();
}

void PersonalWin::buildProfileCard()
{
    new Rect(GlobalConstant::MAIN_WIDTH, CARD_HEIGHT, Theme::Brand, m_content);
    // Sits on the coloured card added just before, which is why the card comes first.
    ProfileBlock::makeInto(*this, m_content, PHOTO_Y);
}

void PersonalWin::buildEntries()
{
    // Running top edge of the next row. It starts at 190 + 20 = 210, then grows by 88 within a
    // group and by 108 after its last row: 210, 298, 386, then 494, 582, 670, then 778, then 886.
    double y = CARD_HEIGHT + GROUP_GAP;
    const auto next = [&y](bool groupEnds) { y += ROW_HEIGHT + (groupEnds ? GROUP_GAP : 0); };
    columnBn = addEntry(y, QStringLiteral("我的专栏"));
    next(false);
    myInfoBn = addEntry(y, QStringLiteral("我的资料"));
    next(false);
    sataBn = addEntry(y, QStringLiteral("数据统计"));
    next(true);
    callBn = addEntry(y, QStringLiteral("联系我们"));
    next(false);
    serviceBn = addEntry(y, QStringLiteral("服务协议"));
    next(false);
    verBn = addEntry(y, QStringLiteral("检查更新"), QStringLiteral("当前版本 ") + GlobalConstant::VERSION);
    next(true);
    moreBn = addEntry(y, QStringLiteral("更多设置"));
    next(true);
    logoutBn = addEntry(y, QStringLiteral("退出登录"), {}, true);
}

// Returns the touch area, which is a sibling of the row and not its child. A warning row centres
// its text in red and ignores `side`.
TouchArea* PersonalWin::addEntry(double y, const QString& caption, const QString& side, bool warning)
{
    auto* row = new Rect(GlobalConstant::MAIN_WIDTH, ROW_HEIGHT, Theme::Card, m_content);
    row->setPos(0, y);
    auto* rule = new Rect(GlobalConstant::MAIN_WIDTH - Theme::Margin, 1, Theme::Line, row);
    rule->setPos(Theme::Margin, ROW_HEIGHT - 1);
    auto* text = new Label(caption, Theme::FontBody, warning ? Theme::Danger : Theme::Text, row);
    if (warning) {
        // The wrap width gives the centring a width to work in; without it there is no box to
        // centre the caption in.
        text->setWrapWidth(GlobalConstant::MAIN_WIDTH);
        text->setAlign(Label::Align::Center);
        text->setPos(0, (ROW_HEIGHT - text->textHeight()) / 2);
    } else {
        text->setPos(Theme::Margin, (ROW_HEIGHT - text->textHeight()) / 2);
        const double chevronX = GlobalConstant::MAIN_WIDTH - Theme::Margin - CHEVRON_SIZE;
        auto* chevron =
            new Picture(QUrl(QStringLiteral("qrc:/icons/remind-chevron.svg")), CHEVRON_SIZE, CHEVRON_SIZE, row);
        chevron->setPos(chevronX, (ROW_HEIGHT - CHEVRON_SIZE) / 2);
        if (!side.isEmpty()) {
            auto* note = new Label(side, Theme::FontSmall, Theme::TextMuted, row);
            // Right-aligned by its own width, so the text ends 10 before the chevron however long
            // the version is.
            note->setPos(chevronX - 10 - note->textWidth(), (ROW_HEIGHT - note->textHeight()) / 2);
        }
    }
    // Added after the row at the same place and size, so it lies on top and takes the presses.
    auto* area = new TouchArea(GlobalConstant::MAIN_WIDTH, ROW_HEIGHT, m_content);
    area->setPos(0, y);
    return area;
}

void PersonalWin::setButtonsActive(bool on)
{
    // Calls each button without a null test, so buildEntries() must have made all eight.
    for (TouchArea* button : {columnBn, myInfoBn, sataBn, callBn, serviceBn, verBn, moreBn, logoutBn})
        button->setActive(on);
}

void PersonalWin::onRemoved()
{
    // Must come before removeChildren(), since the buttons are among the nodes that it removes.
    // The base class blanks the page in between.
    setButtonsActive(false);
    PageWin::onRemoved();
    removeChildren();
}

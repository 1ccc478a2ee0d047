/*
 * Shows the doctor's profile, ranking and read counts, which come from two sources. The profile is
 * read from GlobalConstant::myDoctorInfo, shared with other pages, while the ranking is requested
 * by this block and written straight to its labels. setRemindTopInfo() does the first fill and
 * askForMissing() repeats whatever is still lacking, both through askOnce(), whose flags stop
 * duplicate requests. The buttons come alive only when a profile is shown, and lead into the
 * column tab.
 */
#include "RemindTop.h"

#include "ColumnWin.h"
#include "ProfileBlock.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/net/Endpoints.h"
#include "static/theme/Theme.h"
#include "static/widgets/RowGrowth.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/content/PageWin.h"

namespace {

constexpr double PHOTO_Y = 26;
constexpr double STATS_WIDTH = GlobalConstant::MAIN_WIDTH - 2 * Theme::Margin;
constexpr double SCORE_ROW_HEIGHT = 100;
constexpr double TILE_COUNT = 3;
constexpr double TILE_WIDTH = STATS_WIDTH / TILE_COUNT;
// What the score row leaves of the card: 250 - 100 = 150.
constexpr double TILE_HEIGHT = RemindTop::STATS_HEIGHT - SCORE_ROW_HEIGHT;
constexpr double COLUMN_BN_WIDTH = 150;
constexpr double COLUMN_BN_HEIGHT = 44;
constexpr double COLUMN_BN_Y = 102;

// A one-line label centred in a box of `width` starting at x.
Label* centredLabel(Node* parent, double x, double y, double width, double size, const QColor& color)
{
    auto* label = new Label(QString(), size, color, parent);
    label->setServerKind(ServerText::Kind::Field);
    // This width is the box in which the text is centred.
    label->setWrapWidth(width);
    label->setAlign(Label::Align::Center);
    label->setPos(x, y);
    return label;
}

} // namespace

RemindTop::RemindTop(Node* parent) : Node(parent)
{
    // Both builders must run before the handlers are set, since they create the buttons: columnBn
    // in the first, the other three in the second.
    buildProfileCard();
    buildStatsCard();
    columnBn->onClick = [] { openColumnList(ColumnWin::BLOG_MARKER, ColumnWin::BLOG_LIST); };
    blogBn->onClick = [] { openColumnList(ColumnWin::BLOG_MARKER, ColumnWin::BLOG_LIST); };
    soundBn->onClick = [] { openColumnList(ColumnWin::SOUND_MARKER, ColumnWin::SOUND_LIST); };
    videoBn->onClick = [] { openColumnList(ColumnWin::VIDEO_MARKER, ColumnWin::VIDEO_LIST); };
    setButtonsActive(false);
}

void RemindTop::setRemindTopInfo()
{
    // Asks even if a ranking is already shown, unlike askForMissing(); only a request still in
    // flight prevents it.
    requestRanking();
    showProfileIfThere();
}

void RemindTop::askForMissing()
{
    if (!m_rankingShown)
        requestRanking();
    const std::optional<DoctorInfoReply>& info = GlobalConstant::myDoctorInfo;
    // A profile without a name counts as missing, so a stored but blank reply does not end the
    // asking.
    if (!info || info->name.isEmpty())
        requestProfile();
}

void RemindTop::showProfileIfThere()
{
    const std::optional<DoctorInfoReply>& info = GlobalConstant::myDoctorInfo;
    if (!info)
        return;
    showProfile(*info);
    setButtonsActive(true);
}

void RemindTop::requestRanking()
{
    askOnce<RankingReply>(
        &RemindTop::m_rankingAsked,
        [this](ReplyOk<RankingReply> ok, Endpoints::Fail fail) { Endpoints::doctorRanking(lifetime(), ok, fail); },
        [this](const RankingReply& reply) {
            // A success without a score (members of another type) is asked for again.
            m_rankingShown = !reply.score.isEmpty();
            txtScore->setText(reply.score);
            txtRank->setText(reply.rank);
        });
}

void RemindTop::requestProfile()
{
    askOnce<DoctorInfoReply>(
        &RemindTop::m_profileAsked,
        [this](ReplyOk<DoctorInfoReply> ok, Endpoints::Fail fail) {
            Endpoints::doctorInfo(lifetime(), ok, fail, Overlay::Hide);
        },
        [this](const DoctorInfoReply& reply) {
            // Every page made so far shows it, this block through its page.
            GlobalConstant::myDoctorInfo = reply;
            if (const ContentWin* content = GlobalConstant::myContentWin)
                content->showDoctorInfo();
            else
                showProfileIfThere();
        });
}

template <class Reply> void RemindTop::askOnce(bool RemindTop::*inFlight, const Send<Reply>& send, ReplyOk<Reply> done)
{
    // A second call is dropped, not queued: two calls to askForMissing() before an answer send one
    // ranking request.
    if (this->*inFlight)
        return;
    this->*inFlight = true;
    // The callbacks are tied to the block's lifetime: a released block hears nothing.
    send(
        [this, inFlight, done = std::move(done)](const Reply& reply) {
            // Cleared before `done` runs, so `done` could itself ask again. The failure callback
            // clears it too, or one failed request would block all later ones.
            this->*inFlight = false;
            done(reply);
        },
        [this, inFlight] { this->*inFlight = false; });
}

void RemindTop::showProfile(const DoctorInfoReply& info)
{
    // A temporary bundle of this block's own pointers; it owns nothing. The values are matched by
    // position, so they must follow the member order of ProfileBlock. m_picture goes by reference,
    // so the new photo is remembered here for the next replacement.
    ProfileBlock{mPhoto, txtName, txtTitle, txtHospital, fansTxt}.show(info, m_picture);
    blogCount->setText(info.blogReads);
    audioCount->setText(info.voiceReads);
    videoCount->setText(info.videoReads);
}

void RemindTop::openColumnList(int marker, int list)
{
    if (ContentWin* content = GlobalConstant::myContentWin)
        content->initContentWin(ContentWin::COLUMN_PAGE);
    if (FooterWin* footer = GlobalConstant::myFooterWin)
        footer->setFrameJump(ContentWin::COLUMN_PAGE);
    // Looked up last, after the content window was told to set up the column page. Each window is
    // tested separately, so a missing one skips only its own step.
    if (PageWin* column = GlobalConstant::myColumnWin)
        column->selectSubList(marker, list);
}

void RemindTop::buildProfileCard()
{
    new Rect(GlobalConstant::MAIN_WIDTH, CARD_HEIGHT, Theme::Brand, this);

    ProfileBlock::makeInto(*this, this, PHOTO_Y);

    const double bnX = GlobalConstant::MAIN_WIDTH - Theme::Margin - COLUMN_BN_WIDTH;
    // The face only draws the outline; the touch area below is a separate node with the same size
    // and position, so the two must be moved together.
    auto* face = new Rect(COLUMN_BN_WIDTH, COLUMN_BN_HEIGHT, Qt::transparent, this);
    face->setRadius(COLUMN_BN_HEIGHT / 2);
    face->setBorder(2, Theme::TextOnBrand);
    face->setPos(bnX, COLUMN_BN_Y);
    Label* caption = centredLabel(face, 0, 6, COLUMN_BN_WIDTH, Theme::FontSmall, Theme::TextOnBrand);
    caption->setText(QStringLiteral("我的专栏"));
    // The face keeps its height at larger text scales. The caption starts 6 down, which leaves it
    // 44 - 6 = 38.
    caption->growNoTallerThan(COLUMN_BN_HEIGHT - 6);
    columnBn = new TouchArea(COLUMN_BN_WIDTH, COLUMN_BN_HEIGHT, this);
    columnBn->setPos(bnX, COLUMN_BN_Y);
}

void RemindTop::buildStatsCard()
{
    auto* card = new Rect(STATS_WIDTH, STATS_HEIGHT, Theme::Card, this);
    card->setRadius(Theme::Radius);
    card->setBorder(1, Theme::Line);
    card->setPos(Theme::Margin, STATS_Y);

    // Both halves and all tiles hold the same sizes of text, so they grow alike.
    const Stacked score = buildStat(card, QStringLiteral("综合评分"), 0, STATS_WIDTH / 2);
    txtRank = buildStat(card, QStringLiteral("医生排名"), STATS_WIDTH / 2, STATS_WIDTH / 2).value;
    txtScore = score.value;
    // The tiles move down by what the score row grew, so larger text does not run into them.
    const double tilesTop = SCORE_ROW_HEIGHT + score.grown;
    auto* rule = new Rect(STATS_WIDTH - 2 * Theme::Margin, 1, Theme::Line, card);
    rule->setPos(Theme::Margin, tilesTop);

    const Stacked blog = buildReadTile(card, 0, tilesTop, QStringLiteral("博文阅读"), blogBn);
    blogCount = blog.value;
    audioCount = buildReadTile(card, 1, tilesTop, QStringLiteral("音频收听"), soundBn).value;
    videoCount = buildReadTile(card, 2, tilesTop, QStringLiteral("视频观看"), videoBn).value;
    // Both rows add their growth: if the score row grew by 12 and the tiles by 8, the card becomes
    // 250 + 12 + 8 = 270 high, with the tiles starting at 112.
    card->setSize(STATS_WIDTH, STATS_HEIGHT + score.grown + blog.grown);
}

RemindTop::Stacked RemindTop::buildStat(Node* card, const QString& caption, double x, double width)
{
    Label* captionTxt = centredLabel(card, x, 62, width, Theme::FontTiny, Theme::TextMuted);
    captionTxt->setText(caption);
    Label* value = centredLabel(card, x, 14, width, Theme::FontTitle, Theme::Brand);
    value->setBold(true);
    // Gives the figure a line to measure, and stays visible until the ranking arrives.
    value->setText(QStringLiteral("-"));
    // The labels are passed from top to bottom, the figure at 14 before the caption at 62,
    // although they were created the other way round.
    return {value, RowGrowth::stack({value, captionTxt})};
}

RemindTop::Stacked RemindTop::buildReadTile(Node* card, int index, double top, const QString& caption,
                                            TouchArea*& button)
{
    const double x = index * TILE_WIDTH;
    // The first tile has no neighbour on its left and so no divider. The others get their final
    // height below, once the growth is known.
    auto* divider = index > 0 ? new Rect(1, TILE_HEIGHT - 60, Theme::Line, card) : nullptr;
    Label* count = centredLabel(card, x, top + 28, TILE_WIDTH, Theme::FontTitle, Theme::Text);
    count->setBold(true);
    Label* captionTxt = centredLabel(card, x, top + 84, TILE_WIDTH, Theme::FontSmall, Theme::TextMuted);
    captionTxt->setText(caption);
    // The count is "-" until the statistics come: one line, as any count is.
    count->setText(QStringLiteral("-"));
    const double grown = RowGrowth::stack({count, captionTxt});
    // The dash was needed only for measuring; the tile stays blank until showProfile() writes the
    // count.
    count->setText(QString());
    if (divider) {
        // Without growth it is 90 high and starts 30 down, leaving 30 free at each end of the 150
        // high tile.
        divider->setSize(1, TILE_HEIGHT - 60 + grown);
        divider->setPos(x, top + 30);
    }
    // Hands the touch area back through the reference parameter, which sets blogBn, soundBn or
    // videoBn.
    button = new TouchArea(TILE_WIDTH, TILE_HEIGHT + grown, card);
    button->setPos(x, top);
    return {count, grown};
}

void RemindTop::setButtonsActive(bool active)
{
    for (TouchArea* button : {columnBn, blogBn, soundBn, videoBn})
        button->setActive(active);
}

void RemindTop::onRemoved()
{
    // Stops taps before the children leave the block.
    setButtonsActive(false);
    setAlpha(0);
    removeChildren();
}

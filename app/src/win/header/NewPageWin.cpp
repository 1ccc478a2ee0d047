/*
 * Builds the new-post menu from one table of entries and swaps it with the window that an entry
 * opens. A tap runs openEntry, which slides the menu out to the left, makes the window and stores
 * it in the entry's member. When that window closes it calls windowClosing, which empties the
 * member and brings the menu back. The flags m_moving and m_exiting, together with openWindow,
 * keep a second window from being opened meanwhile. GlobalConstant::myNewPageWin leads the windows
 * back to the menu and stops open from making a second one.
 */
#include "NewPageWin.h"

#include "NewPageBackground.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "newPage/IncreaseTimeWin.h"
#include "newPage/IncreaseWordWin.h"
#include "newPage/ReleaseSoundWin.h"
#include "newPage/ReleaseVideoWin.h"
#include "newPage/WriteBlogWin.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"
#include "static/widgets/GlyphTile.h"
#include "static/widgets/ModalBackground.h"
#include "static/widgets/TextButton.h"
#include "time/Tween.h"
#include "win/topmostWin/TopmostMc.h"

#include <array>

namespace {
constexpr double TITLE_H = 110;
constexpr double TILE_W = NewPageWin::PANEL_WIDTH / 3;
constexpr double TILE_H = 200;
constexpr double DISC = 112;
constexpr double EXIT_SIZE = 88;
// One title row, two rows of tiles for five entries at three to a row, and the exit button with a
// margin above and below it.
constexpr double PANEL_HEIGHT = TITLE_H + 2 * TILE_H + EXIT_SIZE + 2 * Theme::Margin;

// In the back key's order. An entry without a factory would be shown dimmed
// and inert.
const std::array<NewPageWin::Entry, 5>& entries()
{
    static const std::array<NewPageWin::Entry, 5> table = {{
        {&NewPageWin::addBlogBn, &NewPageWin::blogWin, QStringLiteral("文"), QStringLiteral("写博文"),
         [] { return new WriteBlogWin(); }},
        {&NewPageWin::addSoundBn, &NewPageWin::soundWin, QStringLiteral("音"), QStringLiteral("发语音"),
         [] { return new ReleaseSoundWin(); }},
        {&NewPageWin::addVideoBn, &NewPageWin::videoWin, QStringLiteral("视"), QStringLiteral("发视频"),
         [] { return new ReleaseVideoWin(); }},
        {&NewPageWin::addTimeBn, &NewPageWin::timeWin, QStringLiteral("约"), QStringLiteral("添加预约时段"),
         [] { return new IncreaseTimeWin(); }},
        {&NewPageWin::addWordBn, &NewPageWin::wordWin, QStringLiteral("词"), QStringLiteral("添加词库"),
         [] { return new IncreaseWordWin(); }},
    }};
    return table;
}
} // namespace

void NewPageWin::open()
{
    if (GlobalConstant::myNewPageWin || !GlobalConstant::myTopmostMc)
        return;
    // The background joins the top-most layer before the menu's constructor runs, so the menu,
    // added later, lies above it.
    auto* bg = new NewPageBackground();
    Tween::to(bg, {{Prop::Alpha, 1}}, EASING_MS, Ease::CubicIn);
    auto* menu = new NewPageWin(bg);
    Tween::to(menu, {{Prop::Y, menu->y()}, {Prop::Alpha, 1}}, EASING_MS, Ease::CubicIn);
}

NewPageWin::NewPageWin(NewPageBackground* bg) : myNewPageBg(bg)
{
    GlobalConstant::myNewPageWin = this;
    setAlpha(0);
    buildPanel();
    setPos(centredX(), ModalBackground::screenHeight() / 2 - height() / 2);
    TopmostMc* top = GlobalConstant::myTopmostMc;
    // The mask is a child of the layer rather than of the menu, so it stays in place while the
    // menu slides out; onRemoved has to remove it separately.
    myMask = new Rect(GlobalConstant::MAIN_WIDTH, ModalBackground::screenHeight(), Qt::transparent, top);
    if (top)
        top->addChild(this);
    setEntriesActive(true);
}

void NewPageWin::buildPanel()
{
    allBn = new Node(this);
    auto* face = new Rect(PANEL_WIDTH, PANEL_HEIGHT, Theme::Card, allBn);
    face->setRadius(Theme::Radius);
    face->swallowTouches();
    auto* title = new Label(QStringLiteral("新建"), Theme::FontTitle, Theme::Text, allBn);
    title->setBold(true);
    title->setPos((PANEL_WIDTH - title->textWidth()) / 2, (TITLE_H - title->textHeight()) / 2);
    for (int i = 0; i < int(entries().size()); ++i)
        buildEntry(entries()[i], i);
    buildExitBn(TITLE_H + 2 * TILE_H + Theme::Margin);
}

void NewPageWin::buildEntry(const Entry& entry, int index)
{
    // The callback keeps a reference to the entry, which stays valid because the table is static.
    auto* tile = GlyphTile::make(allBn, entry.glyph, entry.caption, {TILE_W, TILE_H, DISC, Theme::Brand},
                                 [this, &entry] { openEntry(entry); });
    // Index 4 gives column 1 and row 1, so x is 200 and y is 110 + 200 = 310.
    tile->setPos((index % 3) * TILE_W, TITLE_H + (index / 3) * TILE_H);
    this->*entry.button = tile;
}

void NewPageWin::buildExitBn(double y)
{
    exitBn = TextButton::make(allBn, QStringLiteral("×"),
                              {EXIT_SIZE, EXIT_SIZE, Theme::Line, Theme::Text, Theme::FontTitle + 8, EXIT_SIZE / 2},
                              [this] { setExitEasing(); });
    exitBn->setPos((PANEL_WIDTH - EXIT_SIZE) / 2, y);
}

double NewPageWin::centredX() const
{
    return GlobalConstant::MAIN_WIDTH / 2.0 - width() / 2;
}

bool NewPageWin::isOffered(const TouchArea* entry) const
{
    for (const Entry& e : entries())
        if (this->*e.button == entry)
            return bool(e.make);
    return false;
}

void NewPageWin::setEntriesActive(bool active)
{
    // An entry without a factory stays disabled even when the others are enabled; the exit button
    // follows `active` alone.
    for (const Entry& e : entries())
        TextButton::setEnabled(this->*e.button, active && e.make);
    exitBn->setActive(active);
}

Node* NewPageWin::openWindow() const
{
    for (const Entry& e : entries())
        if (NewPageEntryWin* win = this->*e.member)
            return win;
    return nullptr;
}

void NewPageWin::openEntry(const Entry& entry)
{
    if (!entry.make || m_moving || m_exiting || openWindow())
        return;
    m_moving = true;
    // Taps stay off until windowClosing has brought the menu back; the end of the slide below
    // clears only m_moving.
    setEntriesActive(false);
    Tween::to(this, {{Prop::X, -double(GlobalConstant::myStageWidth)}, {Prop::Alpha, 0}}, EASING_MS, Ease::CubicIn,
              lifetime(), [this] { m_moving = false; });
    NewPageEntryWin* win = entry.make();
    this->*entry.member = win;
    // One EasingAction serves the window now open, so the one left from the previous window is
    // disposed first.
    if (myEasingAction)
        myEasingAction->Dispose();
    myEasingAction = new EasingAction(win, myMask, {.dragPastEnds = false});
    Tween::to(win, {{Prop::X, GlobalConstant::MAIN_WIDTH / 2.0 - win->width() / 2}}, EASING_MS, Ease::CubicIn);
}

void NewPageWin::windowClosing(Node* win)
{
    bool mine = false;
    for (const Entry& e : entries()) {
        // The member is emptied even while the menu is exiting, so openWindow no longer reports a
        // window on its way out.
        if (win && (this->*e.member).data() == win) {
            this->*e.member = nullptr;
            mine = true;
        }
    }
    if (!mine || m_exiting)
        return;
    m_moving = true;
    Tween::to(this, {{Prop::X, centredX()}, {Prop::Alpha, 1}}, EASING_MS, Ease::CubicIn, lifetime(), [this] {
        m_moving = false;
        setEntriesActive(true);
    });
}

void NewPageWin::clearOpenWindow()
{
    // The window's leave may put its question first, so the member can still hold the window when
    // this returns.
    for (const Entry& e : entries()) {
        if (NewPageEntryWin* win = this->*e.member) {
            // Closing takes the window out of its member.
            win->leave();
            return;
        }
    }
}

void NewPageWin::setExitEasing()
{
    if (m_exiting)
        return;
    m_exiting = true;
    setEntriesActive(false);
    Tween::to(this, {{Prop::Y, 0}, {Prop::Alpha, 0}}, EASING_MS, Ease::CubicIn, lifetime(),
              [this] { removeFromParent(); });
    if (NewPageBackground* bg = myNewPageBg) {
        // The background's fade is tied to its own lifetime because the callback uses the raw
        // pointer, and the menu may be gone first.
        Tween::to(bg, {{Prop::Alpha, 0}}, EASING_MS, Ease::CubicIn, bg->lifetime(), [bg] { bg->removeFromParent(); });
        myNewPageBg = nullptr;
    }
}

void NewPageWin::onRemoved()
{
    setAlpha(0);
    removeChildren();
    if (myMask)
        myMask->removeFromParent();
    if (myEasingAction)
        myEasingAction->Dispose();
}

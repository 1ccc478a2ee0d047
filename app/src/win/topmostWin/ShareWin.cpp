/*
 * Opens a panel of six share targets, runs the one tapped and reports it when it succeeded. One
 * static table ties each target's button, look, action and statistics word together, and the
 * building, pop-in and activation code all walk it. A repeating timer drives the opening, and
 * Dispose() stops it before fading the panel out. What is shared is read from GlobalConstant at
 * the moment of the tap. onRemoved() takes down the viewer and the bridge with the panel.
 */
#include "ShareWin.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "main/item/PictureShowWin.h"
#include "qrcode/QrCode.h"
#include "share/ShareKitBridge.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"
#include "static/widgets/GlyphTile.h"
#include "static/widgets/ModalBackground.h"
#include "static/widgets/TextButton.h"
#include "system/Clipboard.h"
#include "system/SystemBrowser.h"
#include "time/Tween.h"
#include "win/topmostWin/TopmostMc.h"

#include <QUrl>

#include <array>

namespace {
constexpr double TITLE_H = 100;
// 600 / 3 = 200, so three tiles fill a row and the six targets take two rows.
constexpr double TILE_W = ShareWin::PANEL_WIDTH / 3;
constexpr double TILE_H = 190;
constexpr double DISC = 104;
constexpr double CANCEL_H = 96;
constexpr double PANEL_H = TITLE_H + 2 * TILE_H + CANCEL_H + 2 * Theme::Margin;

QPointF homeOf(int index)
{
    // Tile 4 is in column 1 of row 1, which gives (200, 290).
    return {(index % 3) * TILE_W, TITLE_H + (index / 3) * TILE_H};
}

// A share field the row left null is absent, which the kits tell apart from empty.
ShareKitBridge::Text given(const QString& field)
{
    return field.isNull() ? std::nullopt : ShareKitBridge::Text(field);
}

// Only a web page is opened or copied: an empty link or one of another scheme is refused.
bool isWebLink(const QString& link)
{
    // Strict mode makes a malformed link an invalid address instead of repairing it.
    return SystemBrowser::isWebAddress(QUrl(link, QUrl::StrictMode));
}
} // namespace

// In the order they pop in.
const std::array<ShareWin::Target, ShareWin::TARGETS>& ShareWin::targets()
{
    // The table is static because the tiles' tap handlers keep references to its entries. An
    // entry's place here also decides its place in the grid.
    static const std::array<ShareWin::Target, ShareWin::TARGETS> table = {{
        {&ShareWin::mWeChatSession, QStringLiteral("聊"), QStringLiteral("微信好友"), &ShareWin::shareWeChatSession,
         QStringLiteral("wechatsession")},
        {&ShareWin::mWeChatTimeLine, QStringLiteral("圈"), QStringLiteral("朋友圈"), &ShareWin::shareWeChatTimeline,
         QStringLiteral("wechattimeline")},
        {&ShareWin::mSinaWeibo, QStringLiteral("博"), QStringLiteral("新浪微博"), &ShareWin::shareSinaWeibo,
         QStringLiteral("sinaweibo")},
        {&ShareWin::mBrowser, QStringLiteral("网"), QStringLiteral("浏览器打开"), &ShareWin::openBrowser,
         QStringLiteral("browser")},
        {&ShareWin::mClipBoard, QStringLiteral("链"), QStringLiteral("复制链接"), &ShareWin::copyLink,
         QStringLiteral("clipBoard")},
        {&ShareWin::mQRCode, QStringLiteral("码"), QStringLiteral("二维码"), &ShareWin::showQRCode,
         QStringLiteral("qrcode")},
    }};
    return table;
}

ShareWin::ShareWin(Node* layer)
{
    if (!GlobalConstant::myShare)
        GlobalConstant::myShare = new ShareKitBridge();
    setAlpha(0);
    mShareBg = new ModalBackground(this);
    buildPanel();
    // A scale that is not set yet counts as 1, which avoids dividing by zero.
    const double scale = GlobalConstant::myScale > 0 ? GlobalConstant::myScale : 1;
    mShareWin->setPos((GlobalConstant::myStageWidth / scale - PANEL_WIDTH) / 2,
                      (GlobalConstant::myStageHeight / scale - PANEL_H) / 2);
    if (layer)
        layer->addChild(this);
    GlobalConstant::myShareWin = this;

    Tween::to(this, {{Prop::Alpha, 1}}, FADE_MS, Ease::StrongIn);
    m_opening.onTick = [this] { openingStep(m_opening.currentCount()); };
    m_opening.start();
}

void ShareWin::buildPanel()
{
    mShareWin = new Node(this);
    auto* face = new Rect(PANEL_WIDTH, PANEL_H, Theme::Card, mShareWin);
    face->setRadius(Theme::Radius);
    // Touches between the buttons stop at the panel's face instead of going on to what lies behind
    // it.
    face->swallowTouches();
    auto* title = new Label(QStringLiteral("分享到"), Theme::FontTitle, Theme::Text, mShareWin);
    title->setBold(true);
    title->setPos((PANEL_WIDTH - title->textWidth()) / 2, (TITLE_H - title->textHeight()) / 2);
    for (int i = 0; i < TARGETS; ++i)
        buildTarget(targets()[i], i);
    bnCancel = TextButton::make(
        mShareWin, QStringLiteral("取消"),
        {PANEL_WIDTH - 2 * Theme::Margin, CANCEL_H, Theme::Line, Theme::Text, Theme::FontBody, Theme::Radius},
        [this] { Dispose(); });
    bnCancel->setPos(Theme::Margin, TITLE_H + 2 * TILE_H + Theme::Margin);
    // Cancel wakes up in openingStep() when the fade is over.
    bnCancel->setActive(false);
}

void ShareWin::buildTarget(const Target& target, int index)
{
    auto* tile = GlyphTile::make(mShareWin, target.glyph, target.caption,
                                 {TILE_W, TILE_H, DISC, index < 3 ? Theme::Brand : Theme::BrandDark},
                                 [this, &target] { use(target); });
    // Small and clear, in the middle of its place, until it pops in.
    const QPointF home = homeOf(index);
    // The inset keeps the centre in place: 0.4 of a 200 wide tile is 80, so a tile at home x 200
    // starts at 280, 40 wide, and its centre is at 300 as in full size.
    const double inset = (1 - POP_FROM_SCALE) / 2;
    tile->setScale(POP_FROM_SCALE);
    tile->setAlpha(0);
    tile->setPos(home.x() + TILE_W * inset, home.y() + TILE_H * inset);
    tile->setActive(false);
    // Stored through the table's member pointer, which is how popIn() and setTargetsActive() find
    // the tile again.
    this->*target.button = tile;
}

void ShareWin::openingStep(int step)
{
    // Steps of POP_MS: the fade takes the first ones, then one pop each, and
    // the targets take taps once the last has popped in.
    const int fadeSteps = int(FADE_MS / POP_MS);
    if (step == fadeSteps)
        bnCancel->setActive(true);
    // The fade takes 200 / 100 = 2 steps, so step 2 pops tile 0 and step 7 pops tile 5.
    const int pop = step - fadeSteps;
    if (pop >= 0 && pop < TARGETS)
        popIn(pop);
    // Step 8 (800 / 100) comes one step after the last pop began, when that tile has had its
    // POP_MS to grow.
    if (step == int(LIVE_MS / POP_MS))
        setTargetsActive(true);
}

void ShareWin::popIn(int index)
{
    TouchArea* tile = this->*targets()[index].button;
    const QPointF home = homeOf(index);
    // Position and scale share the curve, so the tile grows about its centre.
    Tween::to(tile, {{Prop::X, home.x()}, {Prop::Y, home.y()}, {Prop::Scale, 1}, {Prop::Alpha, 1}}, POP_MS,
              Ease::StrongIn);
}

void ShareWin::setTargetsActive(bool active)
{
    for (const Target& target : targets())
        (this->*target.button)->setActive(active);
}

void ShareWin::use(const Target& target)
{
    // A tap may still arrive while the panel fades out or after it was released.
    if (m_closing || isReleased())
        return;
    if ((this->*target.act)())
        GlobalConstant::statWeb(statQuery(target.statWord));
}

QString ShareWin::statQuery(const QString& word)
{
    // The id is percent-encoded so that its characters cannot split the query: "a&b" becomes
    // "a%26b". The words come from the table and need no encoding.
    return QStringLiteral("?share=") + word + QStringLiteral("&aid=") +
           QString::fromLatin1(QUrl::toPercentEncoding(GlobalConstant::shareArticleID));
}

QString ShareWin::weiboText()
{
    // A null field adds nothing, but the separators around it stay: without title and abstract the
    // text begins with "--来自".
    return GlobalConstant::shareArticleTitle + QStringLiteral("-") + GlobalConstant::shareArticleAbstract +
           QStringLiteral("-来自") + GlobalConstant::shareArticleSite + QStringLiteral(" ") +
           GlobalConstant::shareArticleLink;
}

bool ShareWin::shareWeChatSession()
{
    return shareWeChat(&ShareKitBridge::shareWeChatSessionAction);
}

bool ShareWin::shareWeChatTimeline()
{
    return shareWeChat(&ShareKitBridge::shareWeChatTimelineAction);
}

// The two WeChat targets differ only in the bridge method passed in. True means that the post was
// handed to the bridge, not that it was sent.
bool ShareWin::shareWeChat(WeChatAction action)
{
    ShareKitBridge* bridge = GlobalConstant::myShare;
    if (!bridge)
        return false;
    (bridge->*action)(given(GlobalConstant::shareArticleTitle), given(GlobalConstant::shareArticleThumb),
                      given(GlobalConstant::shareArticleAbstract), given(GlobalConstant::shareArticleLink));
    return true;
}

bool ShareWin::shareSinaWeibo()
{
    ShareKitBridge* bridge = GlobalConstant::myShare;
    if (!bridge)
        return false;
    bridge->shareSinaWeibo(weiboText(), given(GlobalConstant::shareArticleThumb));
    return true;
}

bool ShareWin::openBrowser()
{
    const QString& link = GlobalConstant::shareArticleLink;
    SystemBrowser* browser = SystemBrowser::instance();
    // The order matters: the link is checked and the browser looked up before open() runs. Each
    // failure shows the same message and returns false, so use() reports nothing.
    if (!isWebLink(link) || !browser || !browser->open(QUrl(link, QUrl::StrictMode))) {
        CommonInfoBall::show(LINK_ERROR);
        return false;
    }
    return true;
}

bool ShareWin::copyLink()
{
    const QString& link = GlobalConstant::shareArticleLink;
    Clipboard* clipboard = Clipboard::instance();
    // On refusal the clipboard keeps what it held.
    if (!isWebLink(link) || !clipboard) {
        CommonInfoBall::show(LINK_ERROR);
        return false;
    }
    clipboard->setText(link);
    CommonInfoBall::show(LINK_COPIED);
    return true;
}

bool ShareWin::showQRCode()
{
    Node* layer = GlobalConstant::myTopmostMc;
    // One viewer at a time; one that was released no longer counts. A second tap returns false and
    // is not reported.
    if ((m_viewer && !m_viewer->isReleased()) || !layer)
        return false;
    const QString& address = GlobalConstant::shareArticleQRCode;
    if (!address.isEmpty()) {
        m_viewer = new PictureShowWin(layer, std::make_shared<QStringList>(QStringList{address}));
        m_viewer->setFailureText(QR_FAILED);
        return true;
    }
    // No picture from the server: the link itself is drawn, when it is a web page.
    const QImage drawn =
        isWebLink(GlobalConstant::shareArticleLink) ? QrCode::image(GlobalConstant::shareArticleLink) : QImage();
    // A null image stands both for a link that is no web page and for one that could not be drawn
    // as a code.
    if (drawn.isNull()) {
        CommonInfoBall::show(LINK_ERROR);
        return false;
    }
    m_viewer = new PictureShowWin(layer, drawn);
    return true;
}

void ShareWin::Dispose()
{
    // This comes before the closing check and returns, so with a viewer open the first call closes
    // only the viewer and the next one closes the panel.
    if (PictureShowWin* viewer = m_viewer; viewer && !viewer->isReleased()) {
        viewer->Dispose();
        m_viewer = nullptr;
        return;
    }
    if (m_closing || isReleased())
        return;
    m_closing = true;
    // A remaining opening step would switch on again the buttons that are switched off below.
    m_opening.stop();
    bnCancel->setActive(false);
    setTargetsActive(false);
    // The panel leaves its layer only at the end of the fade; m_closing holds off further taps and
    // calls until then.
    Tween::to(this, {{Prop::Alpha, 0}}, FADE_MS, Ease::StrongIn, lifetime(), [this] { removeFromParent(); });
}

void ShareWin::onRemoved()
{
    // Stopped here as well, because a panel can be removed without passing through Dispose().
    m_opening.stop();
    // The viewer was put into the top-most layer, not under this panel, so it does not go with the
    // panel's children.
    if (PictureShowWin* viewer = m_viewer; viewer && !viewer->isReleased())
        viewer->removeFromParent();
    // The next opening makes and configures a new bridge.
    delete GlobalConstant::myShare.data();
    GlobalConstant::myShare = nullptr;
    setAlpha(0);
    removeChildren();
}

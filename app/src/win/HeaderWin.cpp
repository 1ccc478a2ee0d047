/*
 * Draws the bar at the top with a title, a back button and an add button, and closes the opened
 * screens one at a time. The back button and title share the node backTxt, which slides in when
 * getPopupsWin is told of an opened screen and out when the last one has closed. A tap on back
 * goes through Draft::leave to onBackBnAction, which slides the screen away, removes it and then
 * either hands the button to the screen below or hides it. A screen's title, while not empty,
 * covers the page's title.
 */
#include "HeaderWin.h"

#include "display/Accessibility.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
#include "static/theme/Theme.h"
#include "time/Tween.h"
#include "win/secondWin/SecondLayerWin.h"

namespace {
// Tied to the hidden position, so that sliding backTxt there moves the button exactly past the
// left edge.
constexpr double BACK_WIDTH = -HeaderWin::CAPTION_HIDDEN_X;
constexpr double ICON_SIZE = 44;
constexpr double ADD_SIZE = 64;

Picture* centredIcon(const QString& name, double boxW, double boxH, Node* parent)
{
    auto* icon = new Picture(QUrl(QStringLiteral("qrc:/icons/") + name), ICON_SIZE, ICON_SIZE, parent);
    icon->setPos((boxW - ICON_SIZE) / 2, (boxH - ICON_SIZE) / 2);
    return icon;
}
} // namespace

HeaderWin::HeaderWin()
{
    GlobalConstant::myHeaderWin = this;
    auto* bar = new Rect(GlobalConstant::MAIN_WIDTH, Theme::HeaderHeight, Theme::Brand, this);
    bar->swallowTouches();
    buildCaption();
    buildAddBn();
    setBackBnShown(false);
    backTxt->setX(CAPTION_HIDDEN_X);
    setPos(0, 0);
    addBn->setActive(true);
}

void HeaderWin::buildCaption()
{
    backTxt = new Node(this);
    backBn = new TouchArea(BACK_WIDTH, Theme::HeaderHeight, backTxt);
    centredIcon(QStringLiteral("header-back.svg"), BACK_WIDTH, Theme::HeaderHeight, backBn);
    backBn->onClick = [this] { Draft::leave(m_popupsWin, [this] { onBackBnAction(); }); };
    Accessibility::setName(backBn, QStringLiteral("返回"));
    // At home the title keeps the page margin from the screen's left edge.
    titleTxt = new Label(QString(), Theme::FontTitle, Theme::TextOnBrand, backTxt);
    titleTxt->setBold(true);
    // With backTxt at its hidden position, -BACK_WIDTH, this leaves the title at Theme::Margin;
    // with backTxt at 0 the title stands to the right of the button.
    titleTxt->setX(BACK_WIDTH + Theme::Margin);
    setTitle(QString());
}

void HeaderWin::buildAddBn()
{
    addBn = new TouchArea(Theme::HeaderHeight, Theme::HeaderHeight, this);
    addBn->setX(GlobalConstant::MAIN_WIDTH - Theme::HeaderHeight - Theme::Margin / 2);
    Accessibility::setName(addBn, QStringLiteral("新建"));
    const double inset = (Theme::HeaderHeight - ADD_SIZE) / 2;
    auto* disc = new Rect(ADD_SIZE, ADD_SIZE, Theme::BrandDark, addBn);
    disc->setRadius(ADD_SIZE / 2);
    disc->setPos(inset, inset);
    centredIcon(QStringLiteral("header-add.svg"), Theme::HeaderHeight, Theme::HeaderHeight, addBn);
    // The action is looked up at each tap, so it can be set or replaced later; while it is empty a
    // tap does nothing.
    addBn->onClick = [] {
        if (addBnAction)
            addBnAction();
    };
}

void HeaderWin::setTitle(const QString& title)
{
    // Stored even while a screen's title covers it, so that setScreenTitle with an empty string
    // brings back the latest page title.
    m_pageTitle = title;
    showTitle(m_screenTitle.isEmpty() ? m_pageTitle : m_screenTitle);
}

void HeaderWin::setScreenTitle(const QString& title)
{
    m_screenTitle = title;
    showTitle(title.isEmpty() ? m_pageTitle : title);
}

void HeaderWin::showTitle(const QString& title)
{
    titleTxt->setText(title);
    // Centred again each time, since the height is that of the new text.
    titleTxt->setY((Theme::HeaderHeight - titleTxt->textHeight()) / 2);
}

void HeaderWin::setBackBnShown(bool shown)
{
    backBn->setVisible(shown);
    backBn->setActive(shown);
}

void HeaderWin::getPopupsWin(Node* mc)
{
    m_popupsWin = mc;
    setBackBnShown(true);
    Tween::to(backTxt, {{Prop::X, 0}}, CAPTION_MS, Ease::CubicIn);
}

void HeaderWin::onBackBnAction()
{
    Node* win = m_popupsWin;
    if (!win || win->isReleased())
        return;
    // The screen slides out to the right by the stage's width and is removed only when the slide
    // has ended. The header's lifetime goes along because the last step uses its members.
    Tween::to(win, {{Prop::X, double(GlobalConstant::myStageWidth)}}, CLOSE_MS, Ease::CubicIn, lifetime(), [this, win] {
        m_popupsWin = nullptr;
        // Read at the end of the slide, when the layer may be gone; the caption then slides out as
        // if no screen were left.
        SecondLayerWin* layer = GlobalConstant::mySecondWin;
        if (layer)
            layer->removeChild(win);
        // The screen it was opened from, if any, keeps the back button.
        if (layer && layer->numChildren() > 0)
            getPopupsWin(layer->childAt(layer->numChildren() - 1));
        else
            hideBackCaption([this] { setBackBnShown(false); });
    });
}

void HeaderWin::hideBackCaption(std::function<void()> done)
{
    Tween::to(backTxt, {{Prop::X, CAPTION_HIDDEN_X}}, CAPTION_MS, Ease::CubicIn, lifetime(), std::move(done));
}

void HeaderWin::onRemoved()
{
    setAlpha(0);
    addBn->setActive(false);
    setBackBnShown(false);
}

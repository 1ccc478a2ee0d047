/*
 * Shows a web page under a header with a back button and, on request, buttons for history and
 * reload. open() is the way in: it lets one window exist at a time, builds it, switches its
 * buttons on, adds it to the parent and starts the web view. The view is shared through
 * GlobalConstant::myWebView and is deleted in onRemoved(). The header buttons act on it through
 * goBack(), reload() and goForward(), which do nothing without a view.
 */
#include "BrowserWin.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "login/LoginFields.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"
#include "system/SystemBrowser.h"
#include "web/WebView.h"

#include <QUrl>

#include <cmath>

namespace {
constexpr double ICON_SIZE = 44;
constexpr double LOADING_Y = 260;
} // namespace

BrowserWin* BrowserWin::open(Node* m, const QString& url, Navigation navigation)
{
    // Callers must expect nullptr, both without a parent and while a window is already recorded.
    if (GlobalConstant::myBrowserWin || !m)
        return nullptr;
    auto* win = new BrowserWin(url, navigation);
    // makeButton() leaves buttons inactive. The back button is switched on whatever `navigation`
    // says, so the window can be closed.
    win->mBack->setActive(true);
    win->offerNavigation(win->myControl);
    m->addChild(win);
    win->setPos(0, 0);
    // With any other address the window still opens, but shows only its header and the loading
    // text.
    if (SystemBrowser::isWebAddress(QUrl(url)))
        win->openWebView();
    GlobalConstant::myBrowserWin = win;
    return win;
}

BrowserWin::BrowserWin(const QString& url, Navigation navigation)
    : myURL(url), myControl(navigation == Navigation::Shown)
{
    const double screenH = GlobalConstant::myStageHeight / GlobalConstant::myScale;
    mBackground = new Rect(GlobalConstant::MAIN_WIDTH, screenH, Theme::Page, this);
    mBackground->swallowTouches();
    txtLoading = new Label(QStringLiteral("页面加载中…"), Theme::FontSmall, Theme::TextMuted, this);
    txtLoading->setPos((GlobalConstant::MAIN_WIDTH - txtLoading->textWidth()) / 2, HEADER_HEIGHT + LOADING_Y);
    buildHeader();
}

void BrowserWin::buildHeader()
{
    mPayHeader = new Node(this);
    new Rect(GlobalConstant::MAIN_WIDTH, HEADER_HEIGHT, Theme::Brand, mPayHeader);
    mBack = makeButton(QStringLiteral("browser-back.svg"), 0);
    mBack->onClick = [this] { Dispose(); };
    // Left edge of the group of three buttons, which ends half a margin before the right edge.
    const double right = GlobalConstant::MAIN_WIDTH - 3 * BUTTON_WIDTH - Theme::Margin / 2;
    bnHistoryBack = makeButton(QStringLiteral("browser-prev.svg"), right);
    bnReFresh = makeButton(QStringLiteral("browser-reload.svg"), right + BUTTON_WIDTH);
    bnHistoryForward = makeButton(QStringLiteral("browser-next.svg"), right + 2 * BUTTON_WIDTH);
    bnHistoryBack->onClick = [this] { goBack(); };
    bnReFresh->onClick = [this] { reload(); };
    bnHistoryForward->onClick = [this] { goForward(); };
}

TouchArea* BrowserWin::makeButton(const QString& icon, double x)
{
    auto* button = new TouchArea(BUTTON_WIDTH, HEADER_HEIGHT, mPayHeader);
    button->setX(x);
    button->setActive(false);
    auto* picture = new Picture(QUrl(QStringLiteral("qrc:/icons/") + icon), ICON_SIZE, ICON_SIZE, button);
    picture->setPos((BUTTON_WIDTH - ICON_SIZE) / 2, (HEADER_HEIGHT - ICON_SIZE) / 2);
    return button;
}

void BrowserWin::offerNavigation(bool on)
{
    // Alpha alone would leave unseen buttons that still react, so both are set together.
    for (TouchArea* button : {bnHistoryBack, bnReFresh, bnHistoryForward}) {
        button->setAlpha(on ? 1 : 0);
        button->setActive(on);
    }
}

void BrowserWin::openWebView()
{
    WebViewFactory* factory = WebViewFactory::instance();
    // Without a factory m_webView stays null and the loading text stays in view.
    if (!factory)
        return;
    m_webView = factory->create(this);
    // The viewport is set before loading, so the page starts out at its final size.
    m_webView->setViewport(webViewport());
    GlobalConstant::myWebView = m_webView;
    m_webView->load(QUrl(myURL));
}

QRect BrowserWin::webViewport() const
{
    // Screen pixels: everything below the header.
    const double scale = GlobalConstant::myScale;
    const double top = HEADER_HEIGHT * scale;
    // The height is rounded up so that no gap is left at the bottom: if the header ends at 67.5 on
    // a stage 1000 high, the view starts at 68 and is 933 high, reaching 1001.
    return QRect(0, int(std::lround(top)), int(std::lround(GlobalConstant::MAIN_WIDTH * scale)),
                 int(std::ceil(GlobalConstant::myStageHeight - top)));
}

void BrowserWin::goBack()
{
    // m_webView is null when the address or the factory ruled a view out.
    if (m_webView && m_webView->canGoBack())
        m_webView->goBack();
}

void BrowserWin::reload()
{
    if (m_webView)
        m_webView->reload();
}

void BrowserWin::goForward()
{
    if (m_webView && m_webView->canGoForward())
        m_webView->goForward();
}

void BrowserWin::onRemoved()
{
    // Cleared only if it still names this window's view, and before the delete, while m_webView
    // can still be compared.
    if (GlobalConstant::myWebView == m_webView)
        GlobalConstant::myWebView = nullptr;
    // Deleting null does nothing, so a window that never had a view passes through here too.
    delete m_webView.data();
    // The login screen took its native fields away before the page opened.
    if (LoginFields* login = LoginFields::showing())
        login->initNativeText();
    // Their work ends with the view, so none of the four takes a tap from here on.
    for (TouchArea* button : {mBack, bnHistoryBack, bnReFresh, bnHistoryForward})
        button->setActive(false);
}

#include "QtWebViewItem.h"

#include "net/Http.h"
#include "system/NativeOverlay.h"
#include "system/SystemBrowser.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QQuickItem>

QtWebViewItem::QtWebViewItem(QQuickItem* item, QObject* owner) : WebView(owner), m_item(item)
{
    if (m_item)
        NativeOverlay::attach(m_item);
    setViewport({});
}

QtWebViewItem::~QtWebViewItem()
{
    delete m_item;
}

void QtWebViewItem::setViewport(const QRect& pixels)
{
    m_viewport = pixels;
    if (!m_item)
        return;
    m_item->setPosition(pixels.topLeft());
    m_item->setSize(pixels.size());
    // An empty view port (the statistics page) is never seen but still loads.
    m_item->setVisible(!pixels.isEmpty());
}

bool QtWebViewItem::load(const QUrl& url)
{
    if (!m_item || !SystemBrowser::isWebAddress(url))
        return false;
    shareCookies(url);
    m_item->setProperty("url", url);
    return true;
}

void QtWebViewItem::shareCookies(const QUrl& url)
{
    // The web view has a cookie store of its own; pages such as the profile know the
    // doctor only by the session cookie the app's sign-in put into the app's jar.
    // WebView.setCookie takes no flags, so HttpOnly is not carried over.
    QNetworkCookieJar* jar = Http::instance()->manager()->cookieJar();
    if (!jar)
        return;
    for (const QNetworkCookie& cookie : jar->cookiesForUrl(url)) {
        const QString domain = cookie.domain().isEmpty() ? url.host() : cookie.domain();
        QMetaObject::invokeMethod(m_item, "setCookie", Q_ARG(QString, domain),
                                  Q_ARG(QString, QString::fromUtf8(cookie.name())),
                                  Q_ARG(QString, QString::fromUtf8(cookie.value())));
    }
}

QUrl QtWebViewItem::url() const
{
    return m_item ? m_item->property("url").toUrl() : QUrl();
}

bool QtWebViewItem::canGoBack() const
{
    return m_item && m_item->property("canGoBack").toBool();
}

bool QtWebViewItem::canGoForward() const
{
    return m_item && m_item->property("canGoForward").toBool();
}

bool QtWebViewItem::isLoading() const
{
    return m_item && m_item->property("loading").toBool();
}

void QtWebViewItem::goBack()
{
    invoke("goBack");
}

void QtWebViewItem::goForward()
{
    invoke("goForward");
}

void QtWebViewItem::reload()
{
    invoke("reload");
}

void QtWebViewItem::invoke(const char* method)
{
    if (m_item)
        QMetaObject::invokeMethod(m_item, method);
}

/*
 * Shares by building a web address from the page and opening it in the installed SystemBrowser.
 * Only failures reach done: once the browser has accepted the address, it is not called.
 */
#include "QtShareKit.h"

#include "BuildSettings.h"
#include "SystemBrowser.h"

#include <QUrl>

bool QtShareKit::showNotice(const QString&)
{
    return false;
}

QUrl QtShareKit::weiboWebPage(const WebPage& page)
{
    // A raw & or # in a value would end it early, so "a&b" has to become "a%26b".
    const auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    // An absent text still sends an empty title, while an absent picture leaves out pic.
    QString query = QStringLiteral("title=") + encoded(page.text.value_or(QString()));
    if (page.picture)
        query += QStringLiteral("&pic=") + encoded(*page.picture);
    QUrl url(QString::fromUtf8(BuildSettings::WeiboWebShare));
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

// The web share page needs none of the kit's keys.
bool QtShareKit::hasKeysFor(Target) const
{
    return true;
}

void QtShareKit::send(Target target, const WebPage& page, Done done)
{
    if (target != Target::SinaWeibo) {
        done(Result::Error);
        return;
    }
    SystemBrowser* browser = SystemBrowser::instance();
    if (!browser || !browser->open(weiboWebPage(page)))
        done(Result::Error);
}

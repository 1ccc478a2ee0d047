/*
 * Turns each share request into a page for the installed sharing kit and shows its result as a
 * short notice. The public share methods build the page with weChatPage or weiboPage, then go
 * through share, which calls finished either at once, when no kit is installed, or from the kit's
 * callback. The kit pointer is looked up at each use rather than stored. The keys are handed over
 * only on construction, so settings must be filled in before a bridge is made.
 */
#include "ShareKitBridge.h"

#include "BuildSettings.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"

ShareKitBridge::Settings& ShareKitBridge::settings()
{
    // Built on the first call and shared from then on; callers get a reference, so a change shows
    // in every later keysFor. The values are matched by position and must follow the field order
    // of Settings.
    static Settings built{
        QString::fromUtf8(BuildSettings::ShareKitKeyAndroid), QString::fromUtf8(BuildSettings::ShareKitKeyIos),
        QString::fromUtf8(BuildSettings::WeiboAppKey),        QString::fromUtf8(BuildSettings::WeiboAppSecret),
        QString::fromUtf8(BuildSettings::WeiboRedirect),      QString::fromUtf8(BuildSettings::WechatAppId),
    };
    return built;
}

ShareKit::Keys ShareKitBridge::keysFor(const QString& os)
{
    const Settings& s = settings();
    // Any system other than iOS gets the Android kit key; the Weibo and WeChat values are the same
    // for both.
    return {os == GlobalConstant::OS_IOS ? s.kitKeyIos : s.kitKeyAndroid, s.weiboKey, s.weiboSecret, s.weiboRedirect,
            s.wechatId};
}

ShareKitBridge::ShareKitBridge()
{
    if (ShareKit* kit = ShareKit::instance())
        kit->open(keysFor(GlobalConstant::myOS));
}

void ShareKitBridge::shareWeChatSessionAction(const Text& title, const Text& picture, const Text& text,
                                              const Text& link)
{
    share(ShareKit::Target::WeChatSession, weChatPage(GlobalConstant::myOS, title, picture, text, link));
}

void ShareKitBridge::shareWeChatTimelineAction(const Text& title, const Text& picture, const Text& text,
                                               const Text& link)
{
    share(ShareKit::Target::WeChatTimeline, weChatPage(GlobalConstant::myOS, title, picture, text, link));
}

void ShareKitBridge::shareSinaWeibo(const Text& text, const Text& picture)
{
    share(ShareKit::Target::SinaWeibo, weiboPage(text, picture));
}

ShareKit::WebPage ShareKitBridge::weChatPage(const QString& os, const Text& title, const Text& picture,
                                             const Text& text, const Text& link)
{
    ShareKit::WebPage page;
    if (os == GlobalConstant::OS_IOS) {
        page.title = title.value_or(QString());
        page.picture = picture.value_or(QString());
        page.text = text.value_or(QString());
        page.titleLink = link.value_or(QString());
        // On this branch the link goes out under these two names and page.link is not set; the
        // other branch sets only page.link.
        page.siteLink = page.titleLink;
        page.site = GlobalConstant::shareArticleSite;
    } else {
        page.title = title;
        page.text = text;
        page.picture = picture;
        page.link = link;
    }
    return page;
}

ShareKit::WebPage ShareKitBridge::weiboPage(const Text& text, const Text& picture)
{
    ShareKit::WebPage page;
    page.text = text.value_or(QString());
    // An absent and an empty picture are treated alike: the field is left as WebPage creates it.
    if (picture && !picture->isEmpty())
        page.picture = picture;
    return page;
}

QString ShareKitBridge::noticeFor(ShareKit::Result result)
{
    switch (result) {
    case ShareKit::Result::Completed:
        return NOTICE_COMPLETED;
    case ShareKit::Result::Cancelled:
        return NOTICE_CANCELLED;
    case ShareKit::Result::Error:
        break;
    }
    // Error lands here, and so would a value outside the three cases.
    return NOTICE_ERROR;
}

void ShareKitBridge::share(ShareKit::Target target, const ShareKit::WebPage& page)
{
    ShareKit* kit = ShareKit::instance();
    if (!kit) {
        // Without a kit the share still ends in the error notice, so the tap does not go
        // unanswered.
        finished(ShareKit::Result::Error);
        return;
    }
    kit->share(target, page, this, [this](ShareKit::Result result) { finished(result); });
}

void ShareKitBridge::finished(ShareKit::Result result)
{
    const QString notice = noticeFor(result);
    ShareKit* kit = ShareKit::instance();
    // The toast steps in both when there is no kit and when the kit declines to show the notice.
    if (!kit || !kit->showNotice(notice))
        CommonInfoBall::show(notice);
}

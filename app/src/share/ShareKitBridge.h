#pragma once

#include "system/ShareKit.h"

#include <QObject>
#include <QString>

#include <optional>

// The app's side of the sharing kit: opens the kit with this build's keys for
// the phone's system, hands it each share in the form that system's kit
// expects, and answers every result with the kit's short notice (the toast
// where the system has none). A result that arrives after the bridge is gone
// is dropped.
class ShareKitBridge : public QObject {
    Q_OBJECT
public:
    // A text that may be absent, which the kits tell apart from an empty one.
    using Text = std::optional<QString>;

    static inline const QString NOTICE_COMPLETED = QStringLiteral("分享成功");
    static inline const QString NOTICE_CANCELLED = QStringLiteral("分享取消");
    static inline const QString NOTICE_ERROR = QStringLiteral("分享失败");

    // This build's accounts with the kit and the platforms; tests put in their own.
    struct Settings {
        QString kitKeyAndroid;
        QString kitKeyIos;
        QString weiboKey;
        QString weiboSecret;
        QString weiboRedirect;
        QString wechatId;
    };
    [[nodiscard]] static Settings& settings();
    // The keys for system `os` (GlobalConstant::OS_ANDROID or OS_IOS).
    [[nodiscard]] static ShareKit::Keys keysFor(const QString& os);

    // Opens the installed kit with the keys of GlobalConstant::myOS.
    ShareKitBridge();

    // Share a web page to a WeChat chat or to the WeChat timeline.
    void shareWeChatSessionAction(const Text& title, const Text& picture, const Text& text, const Text& link);
    void shareWeChatTimelineAction(const Text& title, const Text& picture, const Text& text, const Text& link);
    // Shares a web page to Sina Weibo.
    void shareSinaWeibo(const Text& text, const Text& picture);

    // What a WeChat share hands the kit on system `os`: on Android each part
    // as received, absent ones absent; on iOS title, picture and text empty
    // when absent, the link (empty when absent) as both title and site link,
    // and the site name GlobalConstant::shareArticleSite.
    [[nodiscard]] static ShareKit::WebPage weChatPage(const QString& os, const Text& title, const Text& picture,
                                                      const Text& text, const Text& link);
    // What a Sina Weibo share hands the kit on either system: the text (empty
    // when absent) and the picture only when it is not empty.
    [[nodiscard]] static ShareKit::WebPage weiboPage(const Text& text, const Text& picture);
    // The notice for `result`.
    [[nodiscard]] static QString noticeFor(ShareKit::Result result);

private:
    void share(ShareKit::Target target, const ShareKit::WebPage& page);
    void finished(ShareKit::Result result);
};

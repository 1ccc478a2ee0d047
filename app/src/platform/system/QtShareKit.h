#pragma once

#include "ShareKit.h"

#include <QUrl>

// The system's sharing kit. On a desktop there is no kit: Sina Weibo's web
// share page opens in the system browser (the share itself reports nothing;
// a browser that refuses the address is an error), WeChat has no web share
// and always reports an error, and there is no system notice. The phones
// plug their kit in through QtShareKit_android.cpp and QtShareKit_ios.mm.
class QtShareKit : public ShareKit {
    Q_OBJECT
public:
    bool showNotice(const QString& text) override;

    // The address of Sina Weibo's web share page for `page`: the build's
    // share page with the text as `title` and, when given, the picture as
    // `pic`, both fully percent-encoded.
    [[nodiscard]] static QUrl weiboWebPage(const WebPage& page);

protected:
    bool hasKeysFor(Target target) const override;
    void send(Target target, const WebPage& page, Done done) override;
};

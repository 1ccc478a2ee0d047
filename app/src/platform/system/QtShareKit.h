#pragma once

#include "ShareKit.h"

#include <QUrl>

// The sharing kit where none of the platforms' own kits is plugged in: the
// desktop, and the phones until their kit adapters are added. Sina Weibo's
// web share page opens in the system browser (the share itself reports
// nothing; a browser that refuses the address is an error), WeChat has no
// web share and always reports an error, and there is no system notice.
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

#pragma once

#include "display/Node.h"
#include "time/Timer.h"

#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class PictureShowWin;
class ShareKitBridge;
class Rect;
class TouchArea;

// The share panel over a dim backdrop: a WeChat chat, the WeChat timeline,
// Sina Weibo, the system browser, the clipboard and the post's QR code, for
// the post whose share fields of GlobalConstant the row has just written (a
// field the row left null is passed to the kit as absent). It fades in, the
// targets pop in one after another and take taps once the last is in; each
// use is reported to the statistics page. The panel stays open until
// cancelled or the back key closes it; the bridge to the sharing kit lives
// as long as the panel.
class ShareWin : public Node {
    Q_OBJECT
public:
    static constexpr qint64 FADE_MS = 200;
    static constexpr qint64 POP_MS = 100;
    static constexpr int TARGETS = 6;
    static constexpr qint64 LIVE_MS = FADE_MS + TARGETS * POP_MS;
    static constexpr double POP_FROM_SCALE = 0.2;
    static constexpr double PANEL_WIDTH = 600;
    static inline const QString LINK_ERROR = QStringLiteral("链接出错");
    static inline const QString QR_FAILED = QStringLiteral("二维码加载失败，点击重试");
    static inline const QString LINK_COPIED = QStringLiteral("链接已经复制到剪贴板了");

    // Opens the panel in `layer` (the top-most layer, which takes ownership),
    // making the bridge first when GlobalConstant::myShare is empty, and
    // registers it in GlobalConstant::myShareWin.
    explicit ShareWin(Node* layer);

    // Closes the QR-code viewer when one is open over the panel; otherwise
    // fades the panel out and removes it. Does nothing while it is closing.
    void Dispose() override;

    // The Sina Weibo text: title, "-", abstract, "-来自", the site name, one blank, link.
    [[nodiscard]] static QString weiboText();
    // The statistics query of a share to target `word` for the current post.
    [[nodiscard]] static QString statQuery(const QString& word);

    Rect* mShareBg = nullptr;
    Node* mShareWin = nullptr;
    TouchArea* bnCancel = nullptr;
    TouchArea* mWeChatSession = nullptr;
    TouchArea* mWeChatTimeLine = nullptr;
    TouchArea* mSinaWeibo = nullptr;
    TouchArea* mBrowser = nullptr;
    TouchArea* mClipBoard = nullptr;
    TouchArea* mQRCode = nullptr;

    // One target: its button, its look, what it does (false when nothing was
    // shared, so nothing is reported) and its word in the statistics query.
    struct Target {
        TouchArea* ShareWin::*button;
        QString glyph;
        QString caption;
        bool (ShareWin::*act)();
        QString statWord;
    };

protected:
    void onRemoved() override;

private:
    [[nodiscard]] static const std::array<Target, TARGETS>& targets();
    void buildPanel();
    void buildTarget(const Target& target, int index);
    void openingStep(int step);
    void popIn(int index);
    void setTargetsActive(bool active);
    void use(const Target& target);

    bool shareWeChatSession();
    bool shareWeChatTimeline();
    using WeChatAction = void (ShareKitBridge::*)(const std::optional<QString>&, const std::optional<QString>&,
                                                  const std::optional<QString>&, const std::optional<QString>&);
    bool shareWeChat(WeChatAction action);
    bool shareSinaWeibo();
    bool openBrowser();
    bool copyLink();
    bool showQRCode();

    Timer m_opening{lifetime(), POP_MS, int(LIVE_MS / POP_MS)};
    QPointer<PictureShowWin> m_viewer;
    bool m_closing = false;
};

#pragma once

#include "ServiceSlot.h"
#include "time/Lifetime.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The social-sharing kit: shares a web page to a WeChat chat, the WeChat
// timeline or Sina Weibo and reports how that ended, and shows the system's
// short notice. The kit is opened with the service's keys first.
class ShareKit : public QObject {
    Q_OBJECT
public:
    enum class Target { WeChatSession, WeChatTimeline, SinaWeibo };
    enum class Result { Completed, Cancelled, Error };
    using Done = std::function<void(Result)>;

    // The service's accounts with the kit and the two platforms.
    struct Keys {
        QString kit; // the kit's application key on this system
        QString weiboKey;
        QString weiboSecret;
        QString weiboRedirect;
        QString wechatId; // for the chat and the timeline
        bool operator==(const Keys&) const = default;
    };

    // A web page as the kit takes it. An absent member is not handed to the
    // kit at all, which is not the same as an empty text.
    struct WebPage {
        std::optional<QString> title;
        std::optional<QString> text;
        std::optional<QString> picture;
        std::optional<QString> link;
        std::optional<QString> titleLink;
        std::optional<QString> siteLink;
        std::optional<QString> site;
        bool operator==(const WebPage&) const = default;
    };

    // The installed kit; null when none is (then nothing can be shared).
    [[nodiscard]] static ShareKit* instance() { return slot.find(); }
    static inline ServiceSlot<ShareKit> slot;

    // Opens the kit with `keys`, replacing the keys of an earlier opening.
    void open(const Keys& keys);
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] const Keys& keys() const { return m_keys; }

    // Shares `page` to `target`. `done` runs at most once, at once or later,
    // and only while `context` lives: a result that comes after its asker is
    // gone is dropped. Reports Error at once, handing nothing to the kit,
    // while the kit is not open or a key the target needs here is empty.
    void share(Target target, const WebPage& page, Lifetime context, Done done);

    // Shows `text` as the system's short notice. Returns false, showing
    // nothing, on a system without one: the caller then shows its own.
    [[nodiscard]] virtual bool showNotice(const QString& text) = 0;

protected:
    // Returns whether the keys `target` needs on this system are all given:
    // by default the kit's key and the target platform's own.
    [[nodiscard]] virtual bool hasKeysFor(Target target) const;
    // Takes the keys of a new opening.
    virtual void configure(const Keys& keys) { Q_UNUSED(keys); }
    // Hands `page` to the kit. `done` is already tied to the asker's
    // lifetime and runs once however often it is called.
    virtual void send(Target target, const WebPage& page, Done done) = 0;

private:
    Keys m_keys;
    bool m_open = false;
};

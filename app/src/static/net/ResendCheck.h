#pragma once

#include "time/Lifetime.h"

#include <QString>

#include <functional>

// Keeps a text message, an answer or a slot from being stored twice: when its
// last try ended without telling whether the server stored it (a time-out, a
// reply that is no JSON), sending the same again first looks for it on the
// server. Found, it says "已发送" and the sender goes on as after a success;
// not found, it is sent. A window holds one as a value member.
class ResendCheck {
public:
    static inline const QString AlreadySent = QStringLiteral("已发送");

    // Hands the look's answer on: true when the server holds the write.
    using Found = std::function<void(bool stored)>;
    // Looks for the write on the server; calls `found`, or `failed` when the look itself fails.
    using Look = std::function<void(Lifetime, Found found, std::function<void()> failed)>;

    // Records how the try of `what` (the write's texts, as one key) failed; call
    // it from the write's failure step, where GetNetData::failure() tells why.
    void failed(const QString& what);
    // Takes over an unsure try of `what` recorded elsewhere (a message kept on the device).
    void assumeUnsure(const QString& what);
    // Sends `what` by `send`, unless an unsure try of the same `what` came
    // before: then `look` runs first, and its finding leads to `stored` (after
    // the toast) or to `send`. A look that fails runs `lookFailed` and sends nothing.
    void send(const QString& what, Lifetime sender, const Look& look, const std::function<void()>& send,
              const std::function<void()>& stored, const std::function<void()>& lookFailed);

private:
    QString m_unsure;
    bool m_hasUnsure = false;
};

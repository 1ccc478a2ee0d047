#pragma once

#include "net/Http.h"
#include "time/Lifetime.h"
#include "time/Timer.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <variant>

class HttpReply;
class LoadingInfoMC;

// Whether a request shows the loading overlay while it runs.
enum class Overlay { Show, Hide };
// How a raw body goes: a POST, or a PUT (uploads). A form is always a POST.
enum class Method { Post, Put };

// One request to the data server. It owns itself: it shows the loading
// overlay (when asked), sends, waits at most 10 s, decodes the JSON reply,
// toasts the server's refusal, a time-out and a reply that is no JSON object
// (the last after the failure callback, so a text the screen shows itself
// comes first and the general one is dropped), calls back once and releases itself. The
// successful reply of a kept script is kept (KeptReplies), and whether any reply came tells
// the offline state. Sent inside KeptReplies::replay(), a request is answered from the kept
// replies at once instead, without overlay, toast or failure callback. A request
// is never cancelled: when the asker's lifetime is over, it still runs to its
// end (overlay, toast and all) and only the callback stays silent.
class GetNetData : public QObject {
    Q_OBJECT
public:
    using Body = std::variant<std::monostate, FormFields, QByteArray>;
    using Ok = std::function<void(const QJsonObject& reply)>;
    using Fail = std::function<void()>;

    static constexpr int TIMEOUT_MS = 10000;
    // The toast for a reply that is no JSON object (an error page, `null`, cut short).
    static inline const QString SERVER_ERROR_TEXT = QStringLiteral("服务器异常，请稍后重试");

    // Why a request failed: the server said no (for a reason that may pass: a
    // refusal without its reason, or in a server error); the server said no to
    // what was sent and why (Rejected: the same again is refused again); or
    // nothing tells whether it did what it was asked (a time-out, a reply that
    // is no JSON object).
    enum class Failure { Refused, Rejected, Unknown };
    // Returns why the request whose `fail` runs now failed; Refused outside a `fail`.
    [[nodiscard]] static Failure failure() { return s_failure; }

    // Starts the request at once; the caller keeps nothing. `ok` or `fail`
    // runs once, and only while `context` lives (a window passes its
    // lifetime()). A raw body goes by `method`; a form is a POST; without a
    // body the request is a GET. An empty url sends nothing and calls nothing.
    static void send(const QString& url, Body loadData, Lifetime context, Ok ok, Fail fail = {},
                     Overlay overlay = Overlay::Show, Method method = Method::Post);

    // The truth rule of replies: absent, null, false, 0, NaN and "" are false.
    [[nodiscard]] static bool isTrue(const QJsonValue& value);
    // Whether a reply's `result` says the server did it: true, a positive
    // number, or a text that reads as one. "0", "-1" and "false" are refusals.
    [[nodiscard]] static bool isSuccess(const QJsonValue& result);

    // What a refusal shows: the reply's `msg`, or a general text when it has none.
    [[nodiscard]] static QString refusalText(const QJsonObject& reply);

    // Request objects alive (for tests and leak checks); a finished request is
    // deleted once control returns to the event loop.
    [[nodiscard]] static int liveCount();
    // Ends every request in flight without a callback, overlay or toast (at
    // shutdown); they are deleted once control returns to the event loop.
    static void abortAll();
    // Fails at once, without a toast, every request whose transfer already ended without a
    // reply and that waits only for its time-out (the server is heard again: what failed
    // may be asked again now).
    static void endFailedTransfers();

private:
    GetNetData(const QString& url, Body loadData, Lifetime context, Ok ok, Fail fail, Overlay overlay, Method method);
    ~GetNetData() override;
    void start();
    HttpReply* startTransfer();
    void complete(const QByteArray& body, int status);
    void transportFailed();
    // Whether a request that got no reply says so in a toast.
    enum class Toast { Show, Hide };
    void endWithoutReply(Toast toast);
    void abort();
    void removeOverlay();
    void dropReply();
    void release();
    // Runs `fail` (when given) with failure() reading `why`.
    static void reportFailure(const Fail& fail, Failure why);
    // Answers a request sent in a replay from the kept replies.
    static void replay(const QString& url, const Body& loadData, const Lifetime& context, const Ok& ok);

    QString m_url;
    Body m_loadData;
    Lifetime m_context;
    Ok m_ok;
    Fail m_fail;
    Overlay m_overlayWanted;
    Method m_method;
    QPointer<LoadingInfoMC> m_overlay;
    QPointer<HttpReply> m_reply;
    QString m_keptKey; // where a successful reply is kept; empty when it is not
    Timer m_timer;
    qint64 m_sentAt = 0; // on the scheduler's clock
    bool m_transferFailed = false;
    bool m_finished = false;
    static inline Failure s_failure = Failure::Refused;
};

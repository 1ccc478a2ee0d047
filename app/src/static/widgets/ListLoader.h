#pragma once

#include "display/Node.h"
#include "static/EasingAction.h"
#include "static/GetNetData.h"
#include "time/Lifetime.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class ListContent;
class RetryPrompt;

// How a list gets its rows from the server, and gets them again: after a pull
// past its top, a tap on the retry prompt a failed first load leaves in the
// list's area, its page shown again, or an event. The rows shown stay until a
// new reply replaces them; a failed reload keeps them and says so with a
// toast. One request is out at a time; loads asked meanwhile run once after
// it. Each load is the list's one request, with the request client's overlay,
// toasts and time-out; the client never asks twice by itself.
//
// Before its first reply the list shows the reply kept from the last session (KeptReplies),
// as soon as it is made or a doctor signs in, under the overlay of the request out. While
// the server is out of reach it asks again quietly as OfflineState says, and once more when
// the server is back.
class ListLoader : public QObject {
    Q_OBJECT
public:
    static inline const QString RELOAD_FAILED_TEXT = QStringLiteral("刷新失败，请稍后下拉重试");
    // How many rows at the start of two replies decide whether the list keeps its place.
    static constexpr int FIRST_ROWS = 3;

    // Where the next reply shows: where the list was when it starts with the
    // rows it started with before (moved back into range), else at the top.
    enum class Place { KeptIfSameStart, Top };

    // The list kept and laid out a reply; `rowKeys` name its rows in order.
    using Shown = std::function<void(const QStringList& rowKeys)>;
    // Nothing usable came.
    using Failed = std::function<void()>;
    // Sends the list's request under `context` with `overlay`; the list calls `shown` or `failed` once.
    using Request = std::function<void(Lifetime context, Overlay overlay, Shown shown, Failed failed)>;

    // Scrolls `content` under `mask` with an EasingAction of `options`; a pull past
    // the top loads again unless `options` already give it a job. Belongs to
    // `list`; the requests run under its lifetime. Sends nothing yet.
    ListLoader(Node* list, ListContent* content, Node* mask, EasingAction::Options options, Request request);

    // Asks the server for the list; while a request is out, only marks one
    // more load after it. `Place::Top` holds until a reply shows. A load with
    // `Overlay::Hide` is one the doctor did not ask for (an event): no overlay,
    // and a failure keeps the rows without a toast of the list's own (the
    // request client still says why). Loads merged into one show the overlay
    // when any of them would.
    void load(Place place = Place::KeptIfSameStart, Overlay overlay = Overlay::Show);

    // Loads quietly whenever `sender` emits `signal`, while the list lives.
    template <class Sender, class Signal> void reloadOn(const Sender* sender, Signal signal)
    {
        if (m_list)
            connect(sender, signal, m_list->lifetime().object(),
                    [this] { load(Place::KeptIfSameStart, Overlay::Hide); });
    }

    [[nodiscard]] bool isLoading() const { return m_loading; }
    // Whether a reply has been shown since the list was made.
    [[nodiscard]] bool hasShown() const { return m_hasShown; }
    [[nodiscard]] EasingAction* easing() const { return m_easing; }
    // The retry prompt in the list's area, or nullptr while none shows.
    [[nodiscard]] RetryPrompt* retryPrompt() const;

private:
    void send(Overlay overlay);
    // Shows the kept reply unless a reply has shown already.
    void showKept();
    void finish();
    void shown(const QStringList& rowKeys);
    void failed();
    void showRetryPrompt();

    QPointer<Node> m_list;
    QPointer<ListContent> m_content;
    QPointer<Node> m_mask;
    QPointer<EasingAction> m_easing;
    Request m_request;
    QStringList m_rowKeys; // of the reply shown last
    bool m_hasShown = false;
    bool m_loading = false;
    bool m_again = false;
    Overlay m_overlay = Overlay::Hide;      // of the request out
    Overlay m_againOverlay = Overlay::Hide; // of the load after it
    bool m_toTop = false;
};

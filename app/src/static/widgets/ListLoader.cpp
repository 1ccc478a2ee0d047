/*
 * Loads a list's rows with one request out at a time and at most one more marked to follow. load()
 * either sends or marks; send() asks for the kept reply first, then issues the request, and both
 * of its callbacks end in finish(), which starts the marked load. shown() records the row keys and
 * decides the scroll position, while failed() picks between a toast and the retry prompt by
 * whether rows have shown.
 */
#include "ListLoader.h"

#include "RetryPrompt.h"
#include "display/Node.h"
#include "static/CommonInfoBall.h"
#include "static/net/KeptReplies.h"
#include "static/net/OfflineState.h"
#include "static/widgets/ListContent.h"

ListLoader::ListLoader(Node* list, ListContent* content, Node* mask, EasingAction::Options options, Request request)
    : QObject(list), m_list(list), m_content(content), m_mask(mask), m_request(std::move(request))
{
    // A handler the caller has set wins over the reload.
    if (!options.onPullPastTop)
        options.onPullPastTop = [this] { load(); };
    options.loadPastEnds = true;
    m_easing = new EasingAction(content, mask, std::move(options));
    reloadOn(&OfflineState::hub(), &OfflineState::retryDue);
    reloadOn(&OfflineState::hub(), &OfflineState::back);
    connect(&KeptReplies::hub(), &KeptReplies::signedIn, list->lifetime().object(), [this] { showKept(); });
}

void ListLoader::load(Place place, Overlay overlay)
{
    if (place == Place::Top)
        m_toTop = true;
    if (m_loading) {
        // Show sticks once a waiting load has asked for it: Hide, Show, Hide ends as Show. Testing
        // m_again first ignores the value left by an earlier follow-up, so m_again must be set
        // after this line.
        m_againOverlay = m_again && m_againOverlay == Overlay::Show ? Overlay::Show : overlay;
        m_again = true;
        return;
    }
    send(overlay);
}

void ListLoader::send(Overlay overlay)
{
    if (!m_list)
        return;
    showKept();
    m_loading = true;
    m_overlay = overlay;
    m_request(
        m_list->lifetime(), overlay,
        [this](const QStringList& rowKeys) {
            shown(rowKeys);
            finish();
        },
        [this] {
            failed();
            finish();
        });
}

void ListLoader::showKept()
{
    if (m_hasShown || !m_list)
        return;
    KeptReplies::replay([this] {
        // The kept reply goes to shown() but not to finish(), so it leaves the state of the
        // request out untouched; its failure is ignored.
        m_request(
            m_list->lifetime(), Overlay::Hide, [this](const QStringList& rowKeys) { shown(rowKeys); }, [] {});
    });
}

void ListLoader::finish()
{
    // Both flags are reset before send(), which sets m_loading again; a mark left standing would
    // repeat the load for ever.
    m_loading = false;
    if (std::exchange(m_again, false))
        send(m_againOverlay);
}

void ListLoader::shown(const QStringList& rowKeys)
{
    // Shorter lists are compared whole: going from rows a, b to a, b, c counts as a new start,
    // while a, b, c, d to a, b, c, x does not.
    const bool sameStart = rowKeys.mid(0, FIRST_ROWS) == m_rowKeys.mid(0, FIRST_ROWS);
    m_rowKeys = rowKeys;
    m_hasShown = true;
    if (!m_easing)
        return;
    // The exchange stands first so that m_toTop is used up even when the start differs.
    if (std::exchange(m_toTop, false) || !sameStart)
        m_easing->scrollToTop();
    else
        m_easing->keepInRange();
}

void ListLoader::failed()
{
    // Also true after a kept reply, so a failed first request then leaves those rows in place.
    if (m_hasShown) {
        // Dropped when the request client has just said why.
        if (m_overlay == Overlay::Show)
            CommonInfoBall::show(RELOAD_FAILED_TEXT);
    } else
        showRetryPrompt();
}

void ListLoader::showRetryPrompt()
{
    if (!m_content || !m_mask || retryPrompt())
        return;
    m_content->clear();
    new RetryPrompt(
        m_mask->width(), m_mask->height(), [this] { load(); }, m_content);
    if (m_easing)
        m_easing->keepInRange();
}

RetryPrompt* ListLoader::retryPrompt() const
{
    if (!m_content)
        return nullptr;
    for (Node* child : m_content->children())
        if (auto* prompt = qobject_cast<RetryPrompt*>(child))
            return prompt;
    return nullptr;
}

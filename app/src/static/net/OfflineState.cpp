/*
 * Keeps one offline flag that failed requests set and replies clear. Going offline starts two
 * separate timers, one telling the pages to ask again at growing intervals and one probing the
 * server at a fixed period, and also listens for the system's network report. A probe's answer and
 * that report both end in noteReply(), which clears everything through reset() before it announces
 * the return.
 */
#include "OfflineState.h"

#include "net/Http.h"
#include "net/NetworkReachability.h"
#include "net/PictureCache.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "store/AccountData.h"
#include "time/Scheduler.h"

#include <QUrl>

#include <algorithm>

OfflineState& OfflineState::hub()
{
    static OfflineState one;
    return one;
}

void OfflineState::noteNoReply(qint64 sentAt)
{
    // With the server heard again at 800, a failed request sent at 500 is ignored, while one sent
    // at 800 counts.
    if (!m_offline && sentAt >= m_heardAt && !AccountData::owner().isEmpty())
        goOffline();
}

void OfflineState::noteReply()
{
    if (!m_offline)
        return;
    const qint64 now = Scheduler::instance()->now();
    // Still offline while they end: their failures tell nothing new.
    GetNetData::endFailedTransfers();
    reset();
    // Stored after reset(), which puts m_heardAt back to -1.
    m_heardAt = now;
    emit back();
}

void OfflineState::reset()
{
    m_retry.reset();
    m_probeDue.reset();
    dropProbe();
    disconnect(m_reachability);
    m_retryMs = FIRST_RETRY_MS;
    m_heardAt = -1;
    // The flag is cleared before the signal, so listeners already read isOffline() as false; a
    // reset while online emits nothing.
    if (std::exchange(m_offline, false)) {
        PictureCache::setOffline(false);
        emit offlineChanged(false);
    }
}

void OfflineState::goOffline()
{
    m_offline = true;
    PictureCache::setOffline(true);
    watchReachability();
    scheduleRetry();
    m_probeDue = Scheduler::instance()->callLater(PROBE_EVERY_MS, this, [this] { probe(); });
    emit offlineChanged(true);
}

void OfflineState::scheduleRetry()
{
    m_retry = Scheduler::instance()->callLater(m_retryMs, this, [this] {
        // The waits run 2, 4, 8, 16, 32, then 60 s. The next one is armed before retryDue, so a
        // slot that ends the offline state drops it too.
        m_retryMs = std::min(m_retryMs * 2, MAX_RETRY_MS);
        scheduleRetry();
        emit retryDue();
    });
}

void OfflineState::probe()
{
    m_probeDue = Scheduler::instance()->callLater(PROBE_EVERY_MS, this, [this] { probe(); });
    // One probe at a time: one still unanswered after a period counts as lost.
    dropProbe();
    Http* http = Http::slot.find();
    const QUrl server(GlobalConstant::nDataServerURL);
    if (!http || !server.isValid())
        return;
    m_probe = http->get(server);
    if (!m_probe)
        return;
    connect(m_probe, &HttpReply::finished, this, [this] {
        dropProbe();
        noteReply();
    });
    connect(m_probe, &HttpReply::failed, this, [this] { dropProbe(); });
}

void OfflineState::dropProbe()
{
    if (!m_probe)
        return;
    // Disconnected first, so that a signal raised by abort() cannot come back in here. Deletion is
    // deferred because this also runs inside the reply's own signals.
    m_probe->disconnect(this);
    m_probe->abort();
    m_probe->deleteLater();
    m_probe = nullptr;
}

void OfflineState::watchReachability()
{
    if (NetworkReachability* system = NetworkReachability::slot.find())
        m_reachability = connect(system, &NetworkReachability::reachable, this, [this] { noteReply(); });
}

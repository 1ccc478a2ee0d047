/*
 * Keeps the feed running on its own thread from construction to destruction.
 */
#include "LiveService.h"
#include "LiveFeed.h"
#include "core/Database.h"

using namespace Qt::Literals::StringLiterals;

LiveService::LiveService(const Database& db, const Sessions& sessions, Settings settings)
    : m_db(db), m_sessions(sessions), m_settings(settings)
{
    // No parent: Qt does not move an object that has one to another thread.
    m_feed = new LiveFeed(db.target());
    m_feed->moveToThread(&m_thread);
    m_thread.setObjectName(u"live feed"_s);
    m_thread.start();
    // Waits until start has run over there, so the thread must already be running.
    QMetaObject::invokeMethod(m_feed, &LiveFeed::start, Qt::BlockingQueuedConnection);
}

LiveService::~LiveService()
{
    // Its connection belongs to its thread: it goes there.
    LiveFeed* feed = m_feed;
    QMetaObject::invokeMethod(
        feed, [feed] { delete feed; }, Qt::BlockingQueuedConnection);
    // Only after the delete, which needs the thread's event loop.
    m_thread.quit();
    m_thread.wait();
}

#pragma once

#include "IncomingRequest.h"
#include "OutgoingResponse.h"

#include <QFuture>
#include <QThreadPool>

class RequestDispatcher;

// The threads that answer requests, so scripts and pages run on several cores while
// the serving threads only read and write sockets. Each thread has its own
// database connection (Database opens one per thread). The steps that follow a
// password check come back to these threads too (ServerContext::databaseThreads).
class RequestWorkers {
public:
    explicit RequestWorkers(int threads);
    // Waits for the requests in progress: they use the dispatcher and the database.
    ~RequestWorkers();

    // Must be called before the first answer().
    void answerWith(RequestDispatcher& dispatcher) { m_dispatcher = &dispatcher; }
    // Ready once the whole answer is, also when part of it runs on other threads.
    QFuture<OutgoingResponse> answer(IncomingRequest request);
    // Returns when no request is being answered, including work queued meanwhile.
    void waitForDone() { m_pool.waitForDone(); }
    QThreadPool* pool() { return &m_pool; }
    int threads() const { return m_pool.maxThreadCount(); }

    static int defaultThreads();

private:
    RequestDispatcher* m_dispatcher = nullptr;
    QThreadPool m_pool;
};

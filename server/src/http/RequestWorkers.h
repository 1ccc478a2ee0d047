#pragma once

#include "IncomingRequest.h"
#include "OutgoingResponse.h"

#include <QFuture>
#include <QThreadPool>

class RequestDispatcher;

// The threads that answer requests, so scripts and pages run on several cores while
// the serving threads only read and write sockets. Each thread has its own
// database connection (Database opens one per thread).
class RequestWorkers {
public:
    RequestWorkers(RequestDispatcher& dispatcher, int threads);
    // Waits for the requests in progress: they use the dispatcher and the database.
    ~RequestWorkers();

    QFuture<OutgoingResponse> answer(IncomingRequest request);
    int threads() const { return m_pool.maxThreadCount(); }

    static int defaultThreads();

private:
    RequestDispatcher& m_dispatcher;
    QThreadPool m_pool;
};

/*
 * Runs the dispatcher on a thread pool of its own and turns an exception thrown there into a 500
 * answer. The pool task yields a future that holds handle()'s future, and unwrap() joins the two,
 * so no worker is blocked while a password check is pending.
 */
#include "RequestWorkers.h"
#include "RequestDispatcher.h"
#include "core/ServerOptions.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

RequestWorkers::RequestWorkers(int threads)
{
    // A count of 0 or less becomes 1, so there is a thread to take requests.
    m_pool.setMaxThreadCount(std::clamp(threads, 1, ServerOptions::MaxWorkers));
    // Threads stay: each one holds a database connection and its prepared statements.
    m_pool.setExpiryTimeout(-1);
}

RequestWorkers::~RequestWorkers()
{
    m_pool.waitForDone();
}

QFuture<OutgoingResponse> RequestWorkers::answer(IncomingRequest request)
{
    return QtConcurrent::run(&m_pool,
                             [this, request = std::move(request)] {
                                 // Covers what handle() throws before it returns; steps that run
                                 // later in its future need their own handling, as in
                                 // AccountPages::finish().
                                 try {
                                     return m_dispatcher->handle(request);
                                 } catch (const std::exception& error) {
                                     // Every request gets an answer, also when the store cannot be reached.
                                     qWarning("tessara-data-server: %s %s failed: %s", qPrintable(request.method),
                                              qPrintable(request.path), error.what());
                                 } catch (...) {
                                     qWarning("tessara-data-server: %s %s failed", qPrintable(request.method),
                                              qPrintable(request.path));
                                 }
                                 return QtFuture::makeReadyFuture(
                                     OutgoingResponse::refusal(QStringLiteral("服务器内部错误，请稍后重试"), 500));
                             })
        .unwrap();
}

int RequestWorkers::defaultThreads()
{
    // 16 cores give 8 threads, 4 cores give 4.
    return std::clamp(QThread::idealThreadCount(), 1, 8);
}

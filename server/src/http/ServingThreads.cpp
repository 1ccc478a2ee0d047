/*
 * Serves one port from several threads. listen() opens the sockets and start() must follow it: it
 * gives each socket a thread with an HttpFrontend and a ConnectionGate of its own. The gates count
 * in the same two ledgers, so the connection limits hold over the threads together. The destructor
 * takes the server objects down inside their threads before it ends those threads.
 */
#include "ServingThreads.h"
#include "ConnectionGate.h"
#include "HttpFrontend.h"
#include "ListeningSocket.h"
#include "RequestDispatcher.h"
#include "live/LiveService.h"

#include <QThread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// One thread and what lives in it; `home` owns the server objects in that thread.
struct ServingThreads::Serving {
    QThread thread;
    // Created in the thread that calls start(), then moved. It is the frontend's parent, so
    // deleting it deletes the frontend and the gate too.
    QObject* home = nullptr;
};

ServingThreads::ServingThreads(Limits limits)
    : m_limits(std::move(limits)), m_ledger(m_limits.maxConnections, m_limits.maxPerAddress),
      m_liveLedger(m_limits.maxLive, m_limits.maxLivePerAddress)
{
}

ServingThreads::~ServingThreads()
{
    for (const std::shared_ptr<Serving>& serving : std::as_const(m_threads)) {
        QObject* home = serving->home;
        // The objects must be deleted in the thread they live in, while its event loop still runs;
        // blocking makes sure that is over before quit().
        QMetaObject::invokeMethod(
            home, [home] { delete home; }, Qt::BlockingQueuedConnection);
        serving->thread.quit();
        serving->thread.wait();
    }
    // Only sockets that start() never took are left here; the others went to the gates.
    for (const int fd : std::as_const(m_sockets))
        ::close(fd);
}

bool ServingThreads::listen(const QHostAddress& address, quint16 port, int count, QString* error)
{
    if (port != 0 && !ListeningSocket::isFree(address, port, error))
        return false;
    for (int i = 0; i < count; ++i) {
        quint16 bound = 0;
        // With port 0 and three sockets, the first gets a free port, say 40001, and the other two
        // ask for 40001.
        const int fd = ListeningSocket::open(address, i == 0 ? port : m_port, &bound, error);
        if (fd < 0)
            return false;
        m_sockets.append(fd);
        m_port = bound;
    }
    return true;
}

void ServingThreads::start(RequestWorkers& workers, const LiveService& live)
{
    const QList<int> sockets = std::exchange(m_sockets, {});
    for (const int fd : sockets) {
        auto serving = std::make_shared<Serving>();
        serving->home = new QObject();
        serving->home->moveToThread(&serving->thread);
        serving->thread.setObjectName(u"serving"_s);
        serving->thread.start();
        QObject* home = serving->home;
        // The frontend is created in home's thread because a QObject must live in the same thread
        // as its parent.
        QMetaObject::invokeMethod(
            home,
            [this, home, fd, &workers, &live] {
                auto* frontend = new HttpFrontend(workers, m_limits.trustedProxies, live, home);
                auto* server = new ConnectionGate(m_ledger, {m_limits.idleSeconds, m_limits.headSeconds,
                                                             &RequestDispatcher::bodyLimit, m_limits.trustedProxies,
                                                             &m_liveLedger, QString::fromLatin1(LiveService::Path)});
                if (!server->setSocketDescriptor(fd))
                    qWarning("tessara-data-server: cannot serve on a listening socket: %s",
                             qPrintable(server->errorString()));
                frontend->bind(server); // the frontend owns it from here
            },
            Qt::BlockingQueuedConnection);
        m_threads.append(serving);
    }
}

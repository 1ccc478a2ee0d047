#pragma once

#include <QAbstractHttpServer>

class RequestDispatcher;

// The socket side: turns Qt HTTP Server requests into IncomingRequest, lets the
// dispatcher answer and writes the answer back. Every request is answered here,
// so Qt's own "missing handler" never runs.
class HttpFrontend : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit HttpFrontend(RequestDispatcher& dispatcher, QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    RequestDispatcher& m_dispatcher;
};

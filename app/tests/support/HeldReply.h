#pragma once

#include "net/Http.h"

#include <QByteArray>
#include <QPointer>

#include <optional>

// A transfer whose answer waits for the test: the real transfer runs to its
// end at once (the server does what it was asked), but finished() or failed()
// reaches the caller only at release(). Takes ownership of `inner`.
class HeldReply : public HttpReply {
    Q_OBJECT
public:
    HeldReply(HttpReply* inner, QObject* parent);

    // Passes the answer on once it is in; at once if it is in already.
    void release();
    void abort() override;

private:
    void passOnWhenReady();

    QPointer<HttpReply> m_inner;
    std::optional<QByteArray> m_body;
    int m_status = 0;
    std::optional<QString> m_failure;
    bool m_released = false;
    bool m_aborted = false;
};

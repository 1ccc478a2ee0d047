/*
 * Stores the outcome of the inner transfer, and whichever comes second, that outcome or release(),
 * makes passOnWhenReady() emit it.
 */
#include "HeldReply.h"

#include <utility>

HeldReply::HeldReply(HttpReply* inner, QObject* parent) : HttpReply(parent), m_inner(inner)
{
    inner->setParent(this);
    connect(inner, &HttpReply::finished, this, [this](const QByteArray& body, int status) {
        m_body = body;
        m_status = status;
        passOnWhenReady();
    });
    connect(inner, &HttpReply::failed, this, [this](const QString& reason) {
        m_failure = reason;
        passOnWhenReady();
    });
}

void HeldReply::release()
{
    m_released = true;
    passOnWhenReady();
}

void HeldReply::abort()
{
    m_aborted = true;
    if (m_inner)
        m_inner->abort();
}

void HeldReply::passOnWhenReady()
{
    if (!m_released || m_aborted)
        return;
    // Emptying the stored outcome while emitting it means a second release() sends nothing again.
    // An aborted reply never gets this far.
    if (m_body)
        emit finished(*std::exchange(m_body, std::nullopt), m_status);
    else if (m_failure)
        emit failed(*std::exchange(m_failure, std::nullopt));
}

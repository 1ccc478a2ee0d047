/*
 * Records shares and queues their callbacks, so answer() ends them in the order they were sent.
 */
#include "FakeShareKit.h"

bool FakeShareKit::showNotice(const QString& text)
{
    if (!m_hasNotice)
        return false;
    m_notices.append(text);
    return true;
}

void FakeShareKit::send(Target target, const WebPage& page, Done done)
{
    m_sent.append({target, page});
    m_waiting.append(std::move(done));
}

bool FakeShareKit::answer(Result result)
{
    if (m_waiting.isEmpty())
        return false;
    // Leaves the queue before it runs; a callback that shares again joins the end.
    const Done done = m_waiting.takeFirst();
    done(result);
    return true;
}

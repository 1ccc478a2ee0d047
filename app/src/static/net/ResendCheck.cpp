/*
 * Remembers at most one write whose outcome is unknown. Only sending an equal text triggers the
 * look; a different one forgets it and goes out at once.
 */
#include "ResendCheck.h"

#include "static/CommonInfoBall.h"
#include "static/GetNetData.h"

void ResendCheck::failed(const QString& what)
{
    m_hasUnsure = GetNetData::failure() == GetNetData::Failure::Unknown;
    m_unsure = m_hasUnsure ? what : QString();
}

void ResendCheck::assumeUnsure(const QString& what)
{
    m_hasUnsure = true;
    m_unsure = what;
}

void ResendCheck::send(const QString& what, Lifetime sender, const Look& look, const std::function<void()>& send,
                       const std::function<void()>& stored, const std::function<void()>& lookFailed)
{
    if (!m_hasUnsure || m_unsure != what) {
        m_hasUnsure = false;
        send();
        return;
    }
    // A failed look leaves the record in place, so the next try looks again.
    look(
        sender,
        [this, send, stored](bool found) {
            // Cleared before send(), so that a failure recorded during it is not wiped.
            m_hasUnsure = false;
            if (!found) {
                send();
                return;
            }
            CommonInfoBall::show(AlreadySent);
            stored();
        },
        lookFailed);
}

/*
 * Answers every request from the map before returning, with the two flags deciding between success
 * and failure.
 */
#include "MemoryCredentialStore.h"

namespace {
void report(const CredentialStore::WriteDone& done, bool ok)
{
    // The callback is optional for writes and removals.
    if (done)
        done(ok);
}
} // namespace

void MemoryCredentialStore::readPassword(const QString& account, ReadDone done)
{
    done(m_available, m_available ? m_passwords.value(account) : QString());
}

void MemoryCredentialStore::writePassword(const QString& account, const QString& password, WriteDone done)
{
    const bool stored = m_available && m_writable;
    if (stored)
        m_passwords[account] = password;
    report(done, stored);
}

void MemoryCredentialStore::removePassword(const QString& account, WriteDone done)
{
    // Removal ignores the read-only flag, and an unknown account still reports success.
    if (m_available)
        m_passwords.remove(account);
    report(done, m_available);
}

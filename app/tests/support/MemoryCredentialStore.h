#pragma once

#include "store/CredentialStore.h"

#include <QHash>

// Protected storage for tests: passwords in a map, answered synchronously
// (the callback runs before the call returns). When made unavailable it
// answers like a missing keychain: nothing is read or written. When made
// read-only it reads but refuses every write, like a keychain that is there
// but declines to store (a locked collection, a denied prompt).
class MemoryCredentialStore : public CredentialStore {
    Q_OBJECT
public:
    void readPassword(const QString& account, ReadDone done) override;
    void writePassword(const QString& account, const QString& password, WriteDone done = {}) override;
    void removePassword(const QString& account, WriteDone done = {}) override;

    void setAvailable(bool on) { m_available = on; }
    bool isAvailable() const { return m_available; }
    void setWritable(bool on) { m_writable = on; }
    // Direct access to what is stored, bypassing availability.
    const QHash<QString, QString>& passwords() const { return m_passwords; }
    void setStoredPassword(const QString& account, const QString& password) { m_passwords[account] = password; }

private:
    bool m_available = true;
    bool m_writable = true;
    QHash<QString, QString> m_passwords;
};

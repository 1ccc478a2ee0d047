#pragma once

#include "CredentialStore.h"

namespace QKeychain {
class Job;
}

// The system keychain through QtKeychain (Keychain on iOS, Keystore on
// Android, the Secret Service on Linux), under the service "CURAVEN_DOCTOR"
// with the account name as key. Never falls back to storing in the clear.
class KeychainCredentialStore : public CredentialStore {
    Q_OBJECT
public:
    static inline const QString ServiceName = QStringLiteral("CURAVEN_DOCTOR");

    void readPassword(const QString& account, ReadDone done) override;
    void writePassword(const QString& account, const QString& password, WriteDone done = {}) override;
    void removePassword(const QString& account, WriteDone done = {}) override;

private:
    void start(QKeychain::Job* job, const QString& account, std::function<void(QKeychain::Job*)> finished);
};

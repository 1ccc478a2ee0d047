#pragma once

#include <QByteArray>
#include <QString>

// PBKDF2-HMAC-SHA256 password hashes. Salt and iteration count are stored with each
// hash, so the cost can be raised later without invalidating existing accounts.
class PasswordHasher {
public:
    struct Hash {
        QByteArray salt;
        int iterations = 0;
        QByteArray derived;
    };

    static QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);
    static Hash hash(const QString& password, int iterations);
    static bool verify(const QString& password, const Hash& stored);

    static constexpr int SaltBytes = 16;
    static constexpr int DerivedBytes = 32;
};

#pragma once

#include <QByteArray>
#include <QString>

// Password hashes. New ones are Argon2id strings from libsodium (parameters and salt
// inside the string); accounts created before keep a PBKDF2-HMAC-SHA256 hash with
// its salt and iteration count until their next successful sign-in rehashes them.
// Every call costs tens of milliseconds: callers run them on PasswordPool.
class PasswordHasher {
public:
    struct Stored {
        QByteArray argon2id; // "$argon2id$…"; empty for a PBKDF2 hash
        QByteArray salt;
        int iterations = 0;
        QByteArray derived;
    };

    // Throws std::runtime_error when libsodium cannot hash (out of memory).
    static QByteArray hash(const QString& password);
    static bool verify(const QString& password, const Stored& stored);
    // True for PBKDF2 hashes and Argon2id hashes weaker than today's settings.
    static bool needsRehash(const Stored& stored);
    // A hash of a random password, so an unknown account name costs the same time.
    static const Stored& decoy();
};

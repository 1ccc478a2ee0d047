/*
 * Creates and checks password hashes in two formats, choosing by whether argon2id is filled.
 * hash() writes only the Argon2id form, verify() reads both, and needsRehash() tells the caller
 * when a correct password should be stored anew.
 */
#include "PasswordHasher.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <sodium.h>
#include <stdexcept>

namespace {

void initialiseSodium()
{
    // The static runs sodium_init() once even with several threads. It returns 1 when already
    // initialised, so only a negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium cannot be initialised");
}

bool verifyPbkdf2(const QByteArray& password, const PasswordHasher::Stored& stored)
{
    // An empty derived value would equal an empty candidate and accept any password.
    if (stored.iterations <= 0 || stored.derived.isEmpty())
        return false;
    const QByteArray candidate = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, stored.salt,
                                                                    stored.iterations, quint64(stored.derived.size()));
    return candidate.size() == stored.derived.size() &&
           sodium_memcmp(candidate.constData(), stored.derived.constData(), size_t(candidate.size())) == 0;
}

} // namespace

QByteArray PasswordHasher::hash(const QString& password)
{
    initialiseSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QByteArray(out);
}

bool PasswordHasher::verify(const QString& password, const Stored& stored)
{
    initialiseSodium();
    const QByteArray utf8 = password.toUtf8();
    if (stored.argon2id.isEmpty())
        return verifyPbkdf2(utf8, stored);
    // crypto_pwhash_STRBYTES includes the closing zero, so a text this long cannot be a libsodium
    // hash.
    if (stored.argon2id.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(stored.argon2id.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

bool PasswordHasher::needsRehash(const Stored& stored)
{
    initialiseSodium();
    if (stored.argon2id.isEmpty() || stored.argon2id.size() >= crypto_pwhash_STRBYTES)
        return true;
    // Besides 1 for other limits, this returns -1 for a malformed string, which also counts as
    // needing a new hash.
    return crypto_pwhash_str_needs_rehash(stored.argon2id.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

const PasswordHasher::Stored& PasswordHasher::decoy()
{
    static const Stored stored = [] {
        QByteArray raw(16, Qt::Uninitialized);
        QRandomGenerator::system()->generate(raw.begin(), raw.end());
        // Only argon2id is filled, so verify() takes the same costly path as for a current
        // account.
        return Stored{hash(QString::fromLatin1(raw.toHex())), {}, 0, {}};
    }();
    return stored;
}

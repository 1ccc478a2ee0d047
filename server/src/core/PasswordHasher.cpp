#include "PasswordHasher.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QtEndian>

namespace {

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QByteArray PasswordHasher::pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray output;
    for (quint32 block = 1; output.size() < length; ++block) {
        QByteArray blockIndex(4, Qt::Uninitialized);
        qToBigEndian(block, blockIndex.data());
        mac.reset();
        mac.addData(salt);
        mac.addData(blockIndex);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype k = 0; k < t.size(); ++k)
                t[k] = static_cast<char>(t[k] ^ u[k]);
        }
        output += t;
    }
    output.truncate(length);
    return output;
}

PasswordHasher::Hash PasswordHasher::hash(const QString& password, int iterations)
{
    Hash result;
    result.salt = randomBytes(SaltBytes);
    result.iterations = iterations;
    result.derived = pbkdf2Sha256(password.toUtf8(), result.salt, iterations, DerivedBytes);
    return result;
}

bool PasswordHasher::verify(const QString& password, const Hash& stored)
{
    if (stored.iterations <= 0 || stored.derived.isEmpty())
        return false;
    const QByteArray candidate =
        pbkdf2Sha256(password.toUtf8(), stored.salt, stored.iterations, int(stored.derived.size()));
    return constantTimeEquals(candidate, stored.derived);
}

/*
 * Runs each read, write and removal as one asynchronous QtKeychain job, which start() configures
 * and launches and whose result reaches the caller's callback. A missing entry counts as an
 * answer: reading one reports storage as available with an empty password, and removing one
 * succeeds. A write succeeds only when there is no error.
 */
#include "KeychainCredentialStore.h"

#include <qt6keychain/keychain.h>

namespace {

// Whether the keychain answered at all: a missing entry is an answer, a
// missing, locked or refusing backend is not.
bool backendAnswered(QKeychain::Error error)
{
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

void report(const CredentialStore::WriteDone& done, bool ok)
{
    // The callback is optional, and calling an empty std::function would throw.
    if (done)
        done(ok);
}

} // namespace

void KeychainCredentialStore::start(QKeychain::Job* job, const QString& account,
                                    std::function<void(QKeychain::Job*)> finished)
{
    job->setKey(account);
    // The job deletes itself once finished, so nothing here keeps or frees it.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    // Connected before the start so the result cannot be missed. With this store as context, no
    // callback runs after it is destroyed.
    connect(job, &QKeychain::Job::finished, this, std::move(finished));
    job->start();
}

void KeychainCredentialStore::readPassword(const QString& account, ReadDone done)
{
    auto* job = new QKeychain::ReadPasswordJob(ServiceName);
    // The typed job is captured because the base Job passed in has no textData().
    start(job, account, [job, done = std::move(done)](QKeychain::Job*) {
        const bool available = backendAnswered(job->error());
        done(available, job->error() == QKeychain::NoError ? job->textData() : QString());
    });
}

void KeychainCredentialStore::writePassword(const QString& account, const QString& password, WriteDone done)
{
    auto* job = new QKeychain::WritePasswordJob(ServiceName);
    job->setTextData(password);
    start(job, account, [done = std::move(done)](QKeychain::Job* j) {
        if (j->error() != QKeychain::NoError)
            qWarning("protected storage refused a write: %s", qPrintable(j->errorString()));
        report(done, j->error() == QKeychain::NoError);
    });
}

void KeychainCredentialStore::removePassword(const QString& account, WriteDone done)
{
    auto* job = new QKeychain::DeletePasswordJob(ServiceName);
    start(job, account, [done = std::move(done)](QKeychain::Job* j) { report(done, backendAnswered(j->error())); });
}

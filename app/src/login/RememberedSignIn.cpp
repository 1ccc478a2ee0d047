#include "RememberedSignIn.h"

#include "static/GlobalConstant.h"
#include "store/CredentialStore.h"
#include "store/LocalStore.h"
#include "time/Scheduler.h"
#include "time/Subscription.h"

#include <memory>
#include <utility>

namespace {

// A request to the protected storage ends with its answer or, when the storage
// stays silent (an unlock prompt left open, a request dropped without a word),
// with the give-up after the time-out. Whichever comes first runs; the other is dropped.
class StorageWait {
public:
    // Runs `giveUp` after the time-out, while `context` lives, unless answer() came first.
    static std::shared_ptr<StorageWait> start(Lifetime context, std::function<void()> giveUp)
    {
        auto wait = std::make_shared<StorageWait>();
        // The delayed call holds the wait: a storage that drops its callback must not cancel the give-up.
        wait->m_giveUp = Scheduler::instance()->callLater(RememberedSignIn::CREDENTIAL_TIMEOUT_MS, context,
                                                          [wait, giveUp = std::move(giveUp)] {
                                                              if (wait->close())
                                                                  giveUp();
                                                          });
        return wait;
    }

    // Runs `answered` unless the give-up came first.
    void answer(const std::function<void()>& answered)
    {
        if (!close())
            return;
        m_giveUp.reset();
        answered();
    }

private:
    bool close() { return std::exchange(m_open, false); }

    bool m_open = true;
    Subscription m_giveUp;
};

} // namespace

void RememberedSignIn::read(Lifetime context, Found found)
{
    LocalStore* store = GlobalConstant::myShareObject.get();
    const QString user = store ? store->value(KEY_USER) : QString();
    if (user.isEmpty()) {
        found({}, {});
        return;
    }
    // Left by older versions; read only while the protected storage holds nothing for the account.
    const QString oldPassword = store->value(KEY_OLD_PASSWORD);
    CredentialStore* credentials = CredentialStore::instance();
    if (!credentials) {
        found(user, oldPassword);
        return;
    }
    // A protected storage that never answers must not keep the form away;
    // an answer after the give-up is too late.
    auto wait = StorageWait::start(context, [found, user, oldPassword] { found(user, oldPassword); });
    credentials->readPassword(user, context.guard([wait, found, user, oldPassword](bool, const QString& password) {
        wait->answer([&] { found(user, password.isEmpty() ? oldPassword : password); });
    }));
}

void RememberedSignIn::remember(const QString& user, const QString& password)
{
    if (LocalStore* store = GlobalConstant::myShareObject.get()) {
        // An old password belongs to the account stored with it, never to another.
        if (store->value(KEY_USER) != user)
            store->remove(KEY_OLD_PASSWORD);
        store->setValue(KEY_USER, user);
        store->flush();
    }
    // Without protected storage the password is not remembered, and an old one
    // left in the store stays readable until the protected storage holds it.
    CredentialStore* credentials = CredentialStore::instance();
    if (!credentials)
        return;
    credentials->writePassword(user, password, [user](bool stored) { forgetOldPassword(stored, user); });
}

void RememberedSignIn::forgetOldPassword(bool stored, const QString& user)
{
    // The write may answer after the login screen is gone, or after a sign-out
    // opened the store again for someone else: the store is looked up now.
    LocalStore* store = GlobalConstant::myShareObject.get();
    if (!stored || !store || store->value(KEY_USER) != user)
        return;
    store->remove(KEY_OLD_PASSWORD);
    store->flush();
}

void RememberedSignIn::forget(Lifetime context, std::function<void()> done)
{
    if (!GlobalConstant::myShareObject)
        GlobalConstant::myShareObject = LocalStore::open(GlobalConstant::myShareObjectName);
    QString user;
    if (LocalStore* store = GlobalConstant::myShareObject.get()) {
        user = store->value(KEY_USER);
        store->remove(KEY_USER);
        store->remove(KEY_OLD_PASSWORD);
        store->flush();
    }
    CredentialStore* credentials = CredentialStore::instance();
    if (!credentials || user.isEmpty()) {
        if (context.isAlive())
            done();
        return;
    }
    auto finish = context.guard(std::move(done));
    auto wait = StorageWait::start(context, finish);
    credentials->removePassword(user, [wait, finish](bool) { wait->answer(finish); });
}

#pragma once

#include "time/Lifetime.h"

#include <QString>

#include <functional>

// The sign-in the app remembers between starts: the account name in the app's
// local store (GlobalConstant::myShareObject), its password only in the
// protected credential storage. Older versions kept the password in the local
// store; it is still read, and dropped once the protected storage holds it.
class RememberedSignIn {
public:
    static inline const QString KEY_USER = QStringLiteral("uname");
    static inline const QString KEY_OLD_PASSWORD = QStringLiteral("password");
    // How long the protected storage is given to answer a read or a removal.
    static constexpr int CREDENTIAL_TIMEOUT_MS = 3000;

    using Found = std::function<void(const QString& user, const QString& password)>;

    // Reads the remembered sign-in from the open local store and calls `found`
    // once, while `context` lives, with the account name and its password: the
    // protected storage's, else the old one in the store. Either text is empty
    // when it is not remembered; without a name nothing else is read. `found`
    // runs before this returns unless the protected storage is asked; a storage
    // that has not answered within CREDENTIAL_TIMEOUT_MS counts as holding nothing.
    static void read(Lifetime context, Found found);
    // Remembers `user` in the local store, written out at once, and `password`
    // in the protected storage. Without protected storage the password is not
    // remembered. An old password is dropped at once when it belongs to another
    // account, and once the protected storage confirms the write when it is `user`'s.
    static void remember(const QString& user, const QString& password);
    // Forgets the remembered sign-in: the account name (and an older version's
    // password) goes from the store, written out at once, and the password from
    // the protected storage. `done` runs once that storage has answered, or
    // when it has not within CREDENTIAL_TIMEOUT_MS, while `context` lives.
    // Opens the local store when it is not open yet.
    static void forget(Lifetime context, std::function<void()> done);

private:
    // Drops the password of older versions from the store once the protected
    // storage has confirmed it holds `user`'s password.
    static void forgetOldPassword(bool stored, const QString& user);
};

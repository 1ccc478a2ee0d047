#pragma once

#include "ServiceSlot.h"

#include <QObject>
#include <QString>

#include <functional>

// The platform's protected credential storage. Reads and writes complete
// asynchronously; `available` is false when no protected storage exists, in
// which case nothing is remembered.
class CredentialStore : public QObject {
    Q_OBJECT
public:
    static CredentialStore* instance() { return slot.find(); }
    static inline ServiceSlot<CredentialStore> slot;

    using ReadDone = std::function<void(bool available, const QString& password)>;
    using WriteDone = std::function<void(bool ok)>;

    virtual void readPassword(const QString& account, ReadDone done) = 0;
    virtual void writePassword(const QString& account, const QString& password, WriteDone done = {}) = 0;
    virtual void removePassword(const QString& account, WriteDone done = {}) = 0;
};

#pragma once

#include <QByteArray>
#include <QString>

// The last replies the signed-in doctor was sent, kept by key in an SQLite file of the
// doctor's private directory (AccountData), so that pages can show them before the network
// answers, or when it does not. Reads are short lookups on the calling (interface) thread;
// writes go to a worker thread of their own. The file is created readable by its owner only
// and is closed before the directory is removed (sign-out, another doctor).
class ReplyCache {
public:
    ReplyCache() = delete;

    // The file's name in the doctor's directory.
    static inline const QString FILE_NAME = QStringLiteral("replies.sqlite");

    // Returns the body last kept under `key`; empty when there is none or nobody is signed in.
    [[nodiscard]] static QByteArray find(const QString& key);
    // Keeps `body` under `key` in place of what was there; find() returns it at once, the
    // file has it once the worker has written it. Does nothing while nobody is signed in.
    static void keep(const QString& key, const QByteArray& body);
    // Waits until every write asked for so far is in the file. Does nothing when none is open.
    static void flush();
    // Writes what is pending and closes the file (also done by AccountData before it removes
    // the directory). The next find() or keep() opens it again.
    static void close();
};

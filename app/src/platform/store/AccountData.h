#pragma once

#include <QString>

#include <functional>

// What the app keeps on the device for the signed-in doctor (drafts, unsent messages, the
// last replies) lives under one directory that belongs to that doctor alone: signing out, or
// another doctor signing in, removes it whole. Stores that keep files open there register a
// closer, called before the files go.
class AccountData {
public:
    using Closer = std::function<void()>;

    // Makes `doctorId` the owner; the data of another owner is removed first.
    static void enter(const QString& doctorId);
    // Sign-out: every file of the owner goes.
    static void leave();
    // Empty while nobody is signed in.
    static QString directory();
    static QString owner();
    // A file name in the owner's directory; empty while nobody is signed in.
    static QString filePath(const QString& name);

    static int addCloser(Closer closer);
    static void removeCloser(int id);

private:
    static void removeAll();
};

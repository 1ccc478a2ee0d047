#pragma once

#include "PasswordHasher.h"

#include <QByteArray>
#include <QString>
#include <optional>

// What the server and its password helper process (PasswordPool, PasswordHelper)
// say to each other: length-prefixed frames on a local socket pair.
class PasswordWire {
public:
    struct Request {
        enum class Kind : quint8 { Verify = 1, Hash = 2 };
        quint64 id = 0;
        Kind kind = Kind::Hash;
        QString password;
        std::optional<PasswordHasher::Stored> stored; // Verify: empty for an unknown name
        QString replacement;                          // Verify: hashed instead when the password matches

        QByteArray encode() const;
        static std::optional<Request> decode(const QByteArray& frame);
    };

    struct Reply {
        quint64 id = 0;
        bool failed = false; // the helper could not hash (out of memory)
        bool matches = false;
        QByteArray hash; // Hash: the new hash; Verify: a fresh hash to store, if any

        QByteArray encode() const;
        static std::optional<Reply> decode(const QByteArray& frame);
    };

    // Blocking; false when the peer is gone.
    static bool writeFrame(int fd, const QByteArray& frame);
    // Empty at the end of the stream or on a broken frame.
    static std::optional<QByteArray> readFrame(int fd);

    static constexpr quint32 MaxFrame = 1 << 20;
};

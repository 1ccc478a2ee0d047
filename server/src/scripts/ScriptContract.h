#pragma once

#include "http/FormField.h"

#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QString>

class ScriptCall;

// The protocol contract of one server script: how it is sent, which fields and query
// keys it carries, who may call it and which handler answers it. The router and the
// strict mode both read these, so the contract exists exactly once (ScriptTable).
struct FieldRule {
    enum class Kind {
        Text,    // any text up to maxLength characters
        Integer, // decimal integer, may be negative
        Id,      // positive decimal integer
    };

    QString name;
    Kind kind = Kind::Text;
    int maxLength = 200;
    int maxRepeat = 1; // more than 1 for repeatable list fields such as picturelist[]
};

struct FieldShape {
    QList<FieldRule> required;
    QList<FieldRule> optional;

    const FieldRule* find(const QString& name) const;
    // How far a received set of field names is from this shape (missing + unexpected).
    int distance(const FormFields& fields) const;
};

using ScriptHandler = QJsonObject (*)(ScriptCall& call);

// What an asynchronous handler delivers: the reply's members and extra headers.
struct ScriptReply {
    QJsonObject members;
    QList<QPair<QByteArray, QByteArray>> headers;
};
// For scripts that wait for a password check: the handler takes what it needs from
// the call before returning, since the call ends when it returns.
using AsyncScriptHandler = QFuture<ScriptReply> (*)(ScriptCall& call);

struct ScriptContract {
    enum class Method { Post, Put };
    enum class Access {
        Public,  // no session needed
        Session, // a logged-in doctor; handlers check that ids belong to them
    };
    enum class DoctorIdIn { Nowhere, Field, Query };

    QString script; // path below /quorina/
    Method method = Method::Post;
    QList<FieldShape> shapes; // alternatives; almost always one
    QList<FieldRule> query;   // query keys the client always sends
    Access access = Access::Session;
    DoctorIdIn doctorIdIn = DoctorIdIn::Nowhere;
    QString doctorIdName; // field or query key that must name the session's doctor
    ScriptHandler handler = nullptr;
    AsyncScriptHandler asyncHandler = nullptr; // instead of handler

    const FieldShape& closestShape(const FormFields& fields) const;
    QString methodName() const;
};

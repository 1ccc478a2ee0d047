#pragma once

#include "ScriptedHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The ways a server script answers badly, each one an answer that the scripted
// server gives for one script (by path) while the others keep theirs.
// ConnectionRefused is no answer at all: FaultCheck points the app's address
// of that one script at a closed port.
class FaultTable {
public:
    enum class Fault {
        ConnectionRefused,
        NoReply,
        LateReply, // after the client's time-out (held until released)
        Html,
        Null,
        RefusedWithMsg,
        RefusedLongMsg,
        RefusedWithoutMsg,
        RefusedAsText,   // `result` "0", with msg
        RefusedNegative, // `result` -1, with msg
        WrongTypes,      // success, every other member of another JSON type
        TruncatedJson,
        ServerError,
        HugeBody, // success, the texts grown to 20 MB in all
        ResetConnection,
    };

    static QList<Fault> all();
    static const char* name(Fault fault);
    // A "fault" column with one row per fault, for a _data() function.
    static void addRows();
    // A `column` of texts and a "fault" column: one row per subject and fault.
    static void addRows(const char* column, const QStringList& subjects);

    // The answer that plays `fault`, made from what the script answers when it works.
    static ScriptedHttpServer::Answer answer(Fault fault, const QByteArray& goodReply);
    // Nothing usable arrives before the client's 10-second time-out.
    static bool timesOut(Fault fault);
    // The answer is no JSON object: an error page, `null`, cut short.
    static bool unreadable(Fault fault);
    // The toast the request client shows for the fault; empty when it shows none.
    static QString clientToast(Fault fault);
    // The toast a screen shows for the fault, given the screen's own text for it
    // (empty: none). The client's time-out and refusal texts come first; the
    // screen's own text comes before the client's text for an unreadable answer.
    static QString expectedToast(Fault fault, const QString& screensOwn);
    // The reply passes the truth rule, so the screen's success path gets it.
    static bool reachesSuccess(Fault fault);

    static QString refusalMessage();
    static QString longRefusalMessage();
};

Q_DECLARE_METATYPE(FaultTable::Fault)

#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Replies of the patient dialog's scripts (DialogEndpoints). The sending
// scripts' replies are AcceptedReply.

// One message of message_history.php.
struct DialogMessage {
    QString id; // empty without one: such a message is never taken for one already shown
    QString name;
    QString photo; // an address, text only
    QString content;
    QString datetime;        // "yyyy-mm-dd hh:mm:ss" on the server's clock
    int type = 0;            // `type` as a number or its text; 0 otherwise
    bool fromDoctor = false; // a true `from`: the doctor wrote it

    static DialogMessage parse(const QJsonObject& entry);
};

// message_history.php: one page of messages, newest first.
struct MessageHistoryReply {
    // Absent when the reply has no list; entries that are no object are left out.
    std::optional<QList<DialogMessage>> messages;
    // The entries of the list, messages or not: a full page may have more behind it.
    qsizetype entries = 0;

    static MessageHistoryReply parse(const QJsonObject& reply);
};

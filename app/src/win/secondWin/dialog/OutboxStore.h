#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A message to a patient that the server has not taken, as kept on the device.
struct OutboxEntry {
    QString id;
    QString uid;  // the patient
    int type = 0; // DialogItem::Type
    QString text; // a text message's text
    // The newest second the dialog showed when it was tried (the server's clock; empty when
    // it showed none yet), and the ids it showed in that second: a look for an unsure try
    // starts there, and the bubble stands there among the messages.
    QString after;
    QStringList seen;
    QString triedAt; // the phone's clock, orders entries of one `after`
    // The last try ended without telling whether the server stored it.
    bool unsure = false;
    // The server refused it for good (it said why, once): it is offered for deleting only.
    bool rejected = false;

    // Whether a message the dialog shows or the server lists may be this one, stored by
    // its last try: the doctor's, with its text, at or after `after`, not seen then. Only a
    // text tells itself apart: a recording or a picture is never taken for an earlier try.
    [[nodiscard]] bool mayBeStored(bool fromDoctor, int messageType, const QString& content, const QString& messageId,
                                   const QString& datetime) const;
};

// The outbox: unsent messages of the signed-in doctor, kept in the doctor's private
// directory (AccountData), so they go at sign-out and when another doctor signs in. Each
// change is written whole before it returns (the body first, then the index), so a kill
// keeps what was written; nothing is held open. Without a signed-in doctor nothing is kept.
class OutboxStore {
public:
    OutboxStore() = delete;

    // Keeps `entry` with its voice or picture `body`; returns it with its new id, or with
    // an empty id when it could not be kept.
    static OutboxEntry add(OutboxEntry entry, const QByteArray& body = {});
    // Writes the fields of the entry with `entry.id`; does nothing when it is gone.
    static void update(const OutboxEntry& entry);
    // Removes the entry and its body; does nothing when it is gone.
    static void remove(const QString& id);
    // Returns the entries for patient `uid`, in the order they were kept.
    [[nodiscard]] static QList<OutboxEntry> of(const QString& uid);
    // Returns the body kept with `id`: empty for a text, or when it is gone.
    [[nodiscard]] static QByteArray body(const QString& id);

private:
    [[nodiscard]] static QList<OutboxEntry> readAll();
    static bool writeAll(const QList<OutboxEntry>& entries);
};

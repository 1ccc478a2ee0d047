#pragma once

#include "static/net/DialogReplies.h"

#include <QList>
#include <QString>

// The last messages of one patient's dialog, kept for the signed-in doctor (ReplyCache) so
// that the dialog shows them when it opens, before the server answers or when it cannot.
class KeptDialog {
public:
    static constexpr int KEPT_MESSAGES = 50;

    // Reads what is kept for the patient `uid`.
    explicit KeptDialog(const QString& uid);

    // The kept messages, oldest first; empty when none are kept.
    [[nodiscard]] const QList<DialogMessage>& messages() const { return m_messages; }

    // Starts again from the newest page (newest first): what was kept before is replaced.
    void replaceWithNewest(const QList<DialogMessage>& newestFirst);
    // Adds an older page (newest first) in front, as long as fewer than KEPT_MESSAGES are kept.
    void addOlder(const QList<DialogMessage>& newestFirst);
    // Adds newer messages (newest first) at the end; the oldest go beyond KEPT_MESSAGES.
    void addNewer(const QList<DialogMessage>& newestFirst);

private:
    void write() const;

    QString m_key;
    QList<DialogMessage> m_messages; // oldest first
};

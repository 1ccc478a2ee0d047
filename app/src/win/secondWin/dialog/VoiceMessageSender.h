#pragma once

#include "OutboxStore.h"
#include "time/Lifetime.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class VoiceRecorder;

// The patient dialog's voice messages: records while the button is held and
// sends each accepted recording to add_message_voice.php once its MP3 is
// whole. A recording released before the dialog closed is still sent
// afterwards; nothing of it comes back to the closed window, but a dialog
// opened again with the patient is told when the server took it, and one that
// failed waits in the outbox (MessageOutbox). Made by the window without a
// parent; after windowClosed() it owns itself.
class VoiceMessageSender : public QObject {
    Q_OBJECT
public:
    // `window`'s callbacks run only while it lives.
    VoiceMessageSender(const QString& uid, Lifetime window);

    // Starts capturing; false (with the recorder's toast) without a microphone.
    bool press();
    // The end of the hold: keeps the recording if it is long enough.
    void release();
    // Ends a capture without keeping it: nothing is shown or sent. Does nothing when not recording.
    void cancel();
    [[nodiscard]] bool isRecording() const;

    // Sends `mp3` unless it is too large (the toast says so).
    void send(const QByteArray& mp3);

    // Ends a capture without sending it; deletes itself once the recordings
    // already released are sent (at once when there are none).
    void windowClosed();

    // Capture ended at the limit, without a release.
    std::function<void()> onLimit;
    // The outbox entry a recording is kept as should its send fail, as the window sees the
    // dialog now; without it (and once the window closed) it knows the patient only.
    std::function<OutboxEntry()> newEntry;
    // Sending recording `mp3` failed or timed out (the request client showed why); it is kept as `kept`.
    std::function<void(const OutboxEntry& kept, const QByteArray& mp3)> onFailed;

private:
    void encoded(const QByteArray& mp3);

    QString m_uid;
    Lifetime m_window;
    VoiceRecorder* m_recorder;
    int m_encoding = 0;
    bool m_closed = false;
};

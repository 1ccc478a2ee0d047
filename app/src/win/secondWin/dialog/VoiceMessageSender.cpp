/*
 * Turns a held button into sent voice messages and decides when the sender deletes itself. The
 * recorder's callbacks drive it: an accepted capture raises m_encoding, and its finished MP3
 * lowers the count and goes on to send(). Once m_closed is set, whichever of windowClosed() and
 * encoded() finds the count at zero schedules the deletion.
 */
#include "VoiceMessageSender.h"

#include "DialogItem.h"
#include "MessageOutbox.h"
#include "static/media/VoiceRecorder.h"

VoiceMessageSender::VoiceMessageSender(const QString& uid, Lifetime window)
    : m_uid(uid), m_window(window), m_recorder(new VoiceRecorder(Lifetime(this), this))
{
    m_recorder->onAccepted = [this] { ++m_encoding; };
    m_recorder->onEncoded = [this](const QByteArray& mp3) { encoded(mp3); };
    m_recorder->onLimit = [this] {
        if (onLimit && m_window.isAlive())
            onLimit();
    };
}

bool VoiceMessageSender::press()
{
    return !m_closed && m_recorder->start();
}

void VoiceMessageSender::release()
{
    m_recorder->stop();
}

void VoiceMessageSender::cancel()
{
    m_recorder->cancel();
}

bool VoiceMessageSender::isRecording() const
{
    return m_recorder->isRecording();
}

void VoiceMessageSender::encoded(const QByteArray& mp3)
{
    --m_encoding;
    send(mp3);
    // Two recordings still encoding at the close take two calls: the first leaves 1, the second 0.
    // Deletion is deferred because this runs inside the recorder's callback.
    if (m_closed && m_encoding <= 0)
        deleteLater();
}

void VoiceMessageSender::send(const QByteArray& mp3)
{
    if (!VoiceRecorder::checkUploadSize(mp3))
        return;
    OutboxEntry entry = newEntry ? newEntry() : OutboxEntry();
    entry.uid = m_uid;
    entry.type = DialogItem::VOICE;
    // The request outlives this object and the window; the window hears of a failure while it lives.
    MessageOutbox::send(entry, mp3, m_window, {}, onFailed);
}

void VoiceMessageSender::windowClosed()
{
    if (m_closed)
        return;
    m_closed = true;
    cancel();
    onLimit = {};
    newEntry = {};
    onFailed = {};
    if (m_encoding <= 0)
        deleteLater();
}

#include "VoiceMessageSender.h"

#include "static/media/VoiceRecorder.h"
#include "static/net/DialogEndpoints.h"
#include "static/net/WriteRequest.h"
#include "win/secondWin/DialogServiceWin.h"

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

bool VoiceMessageSender::isRecording() const
{
    return m_recorder->isRecording();
}

void VoiceMessageSender::encoded(const QByteArray& mp3)
{
    --m_encoding;
    send(mp3);
    if (m_closed && m_encoding <= 0)
        deleteLater();
}

void VoiceMessageSender::send(const QByteArray& mp3)
{
    if (!VoiceRecorder::checkUploadSize(mp3))
        return;
    // The request outlives this object and the window. The window's callbacks run only
    // while it lives; once it has closed, a dialog opened again with the patient shows
    // the message the server took.
    DialogEndpoints::addMessageVoice(
        m_uid, mp3, WriteRequest::outcomeLifetime(),
        [uid = m_uid, window = m_window, sent = onSent, mp3](const AcceptedReply&) {
            if (!window.isAlive())
                DialogServiceWin::askNewMessagesOf(uid);
            else if (sent)
                sent(mp3);
        },
        m_window.guard([failed = onFailed, mp3] {
            if (failed)
                failed(mp3);
        }));
}

void VoiceMessageSender::windowClosed()
{
    if (m_closed)
        return;
    m_closed = true;
    m_recorder->cancel();
    onLimit = {};
    onSent = {};
    onFailed = {};
    if (m_encoding <= 0)
        deleteLater();
}

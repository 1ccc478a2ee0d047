#include "VoiceRecorder.h"

#include "media/Microphone.h"
#include "media/Mp3Encoder.h"
#include "media/VoiceDevices.h"
#include "media/WavFile.h"
#include "static/CommonInfoBall.h"
#include "time/Scheduler.h"

VoiceRecorder::VoiceRecorder(Lifetime owner, QObject* parent)
    : QObject(parent), m_owner(owner), m_limit(Lifetime(this), LONGEST_MS, 1)
{
    m_limit.onTick = [this] { finishCapture(true); };
}

VoiceRecorder::~VoiceRecorder()
{
    releaseMicrophone();
}

bool VoiceRecorder::start()
{
    if (isRecording())
        return false;
    Microphone* microphone = VoiceDevices::instance()->createMicrophone(this);
    if (!microphone->start(LONGEST_MS)) {
        delete microphone;
        CommonInfoBall::show(NO_MICROPHONE);
        return false;
    }
    m_microphone = microphone;
    m_startedAt = Scheduler::instance()->now();
    m_limit.reset();
    m_limit.start();
    return true;
}

void VoiceRecorder::stop()
{
    if (isRecording())
        finishCapture(false);
}

void VoiceRecorder::stopAtLimit()
{
    if (isRecording())
        finishCapture(true);
}

void VoiceRecorder::cancel()
{
    if (!isRecording())
        return;
    m_limit.stop();
    m_microphone->stop();
    releaseMicrophone();
}

bool VoiceRecorder::checkUploadSize(const QByteArray& mp3)
{
    if (mp3.size() < UPLOAD_LIMIT_BYTES)
        return true;
    CommonInfoBall::show(TOO_LARGE);
    return false;
}

void VoiceRecorder::finishCapture(bool atLimit)
{
    m_limit.stop();
    const qint64 elapsed = Scheduler::instance()->now() - m_startedAt;
    std::vector<float> samples = m_microphone->stop();
    releaseMicrophone();
    if (!atLimit && elapsed <= SHORTEST_MS) {
        CommonInfoBall::show(TOO_SHORT);
        return;
    }
    // The first LONGEST_MS make the recording, whatever the device delivered on top.
    const size_t longest = Microphone::samplesIn(LONGEST_MS);
    if (samples.size() > longest)
        samples.resize(longest);
    QByteArray wav = WavFile::fromSamples(samples);
    samples = {}; // the float copy goes before encoding adds its own
    keep(std::move(wav), std::min(elapsed, LONGEST_MS));
    if (atLimit) {
        CommonInfoBall::show(TOO_LONG);
        if (onLimit && m_owner.isAlive())
            onLimit();
    }
}

void VoiceRecorder::keep(QByteArray wav, qint64 elapsedMs)
{
    m_wav = std::move(wav);
    m_mp3.clear();
    m_encoded = false;
    m_durationSeconds = int(elapsedMs / 1000);
    const quint64 generation = ++m_generation;
    if (!m_encoder)
        m_encoder = VoiceDevices::instance()->createMp3Encoder(this);
    m_encoder->encode(m_wav, Lifetime(this), [this, generation](const QByteArray& mp3) {
        const bool held = generation == m_generation;
        if (held) {
            m_mp3 = mp3;
            m_encoded = true;
        }
        if (onEncoded && m_owner.isAlive())
            onEncoded(mp3);
        if (held && onHeldEncoded && m_owner.isAlive())
            onHeldEncoded();
    });
    if (onAccepted && m_owner.isAlive())
        onAccepted();
}

void VoiceRecorder::releaseMicrophone()
{
    if (Microphone* microphone = m_microphone.data()) {
        m_microphone = nullptr;
        microphone->deleteLater();
    }
}

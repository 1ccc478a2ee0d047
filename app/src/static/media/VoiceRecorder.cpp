/*
 * Runs a voice capture from start to an encoded recording. A stop or the limit timer leads to
 * finishCapture(), which fixes the held time and lets the microphone run on until drained() or the
 * drain limit; endCapture() then takes the samples, checks and cuts them, and passes them to
 * keep(). keep() replaces the held recording and starts its encoding, whose answer comes back
 * through a callback. m_microphone and m_draining together tell idle, recording and draining
 * apart.
 */
#include "VoiceRecorder.h"

#include "media/Microphone.h"
#include "media/Mp3Encoder.h"
#include "media/VoiceDevices.h"
#include "media/WavFile.h"
#include "static/CommonInfoBall.h"
#include "time/Scheduler.h"

#include <algorithm>

VoiceRecorder::VoiceRecorder(Lifetime owner, QObject* parent)
    : QObject(parent), m_owner(owner), m_limit(Lifetime(this), LONGEST_MS, 1), m_drain(Lifetime(this), DRAIN_STEP_MS)
{
    m_limit.onTick = [this] { finishCapture(true); };
    m_drain.onTick = [this] { drainStep(); };
}

VoiceRecorder::~VoiceRecorder()
{
    releaseMicrophone();
}

bool VoiceRecorder::start()
{
    if (isRecording())
        return false;
    // The earlier capture is finished and its microphone let go before a new one is created.
    if (m_draining)
        endCapture();
    Microphone* microphone = VoiceDevices::instance()->createMicrophone(this);
    if (!microphone->start(LONGEST_MS)) {
        delete microphone;
        CommonInfoBall::show(NO_MICROPHONE);
        return false;
    }
    // Stored only once it has started, so a failed start leaves isRecording() false.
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
    if (m_draining) {
        endCapture();
        return;
    }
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
    const qint64 now = Scheduler::instance()->now();
    // A late timer tick does not lengthen the recording: 60030 ms counts as 60000.
    m_heldMs = std::min(now - m_startedAt, LONGEST_MS);
    m_stoppedAtLimit = atLimit;
    m_draining = true;
    m_drainStartedAt = now;
    // When the samples already cover the hold, the capture ends now without the drain timer.
    if (drained()) {
        endCapture();
        return;
    }
    m_drain.reset();
    m_drain.start();
}

bool VoiceRecorder::drained()
{
    return m_microphone->collectedSamples() >= Microphone::samplesIn(m_heldMs);
}

void VoiceRecorder::drainStep()
{
    // The time limit ends the wait for a device that stalls and never delivers the missing
    // samples.
    if (drained() || Scheduler::instance()->now() - m_drainStartedAt >= DRAIN_LIMIT_MS)
        endCapture();
}

void VoiceRecorder::endCapture()
{
    m_drain.stop();
    m_draining = false;
    // The samples are fetched before the release, which gives up the pointer to the microphone.
    std::vector<float> samples = m_microphone->stop();
    releaseMicrophone();
    // Counted in samples: a device that started late or stalled gives less than the clock says.
    if (!m_stoppedAtLimit && samples.size() <= Microphone::samplesIn(SHORTEST_MS)) {
        CommonInfoBall::show(TOO_SHORT);
        return;
    }
    // The hold makes the recording, whatever the device delivered after its end.
    const size_t held = Microphone::samplesIn(m_heldMs);
    // Cuts only what is too much: a hold of 5000 ms with 5100 ms delivered loses the last 100,
    // while a shorter delivery stays as it is.
    if (samples.size() > held)
        samples.resize(held);
    // Read now, because the vector is emptied before keep() needs the length.
    const size_t count = samples.size();
    QByteArray wav = WavFile::fromSamples(samples);
    samples = {}; // the float copy goes before encoding adds its own
    keep(std::move(wav), count);
    if (m_stoppedAtLimit) {
        CommonInfoBall::show(TOO_LONG);
        if (onLimit && m_owner.isAlive())
            onLimit();
    }
}

void VoiceRecorder::keep(QByteArray wav, size_t samples)
{
    m_wav = std::move(wav);
    m_mp3.clear();
    m_encoded = false;
    // Integer division: 59.9 seconds of samples give 59.
    m_durationSeconds = int(samples / Microphone::SAMPLE_RATE);
    // Numbers this recording. An encoding that ends after a newer one was kept still goes to
    // onEncoded, but does not overwrite m_mp3.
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
    m_draining = false;
    m_drain.stop();
    // The guarded pointer is null if the microphone is already gone. Clearing it makes
    // isRecording() false at once, although the object itself is deleted later.
    if (Microphone* microphone = m_microphone.data()) {
        m_microphone = nullptr;
        microphone->deleteLater();
    }
}

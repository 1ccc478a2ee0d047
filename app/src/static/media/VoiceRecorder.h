#pragma once

#include "media/Microphone.h"
#include "time/Lifetime.h"
#include "time/Timer.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Mp3Encoder;

// The voice pipeline the dialog and the sound posts share: capture while
// recording, on stop a WAV recording, the shortest and longest lengths, MP3
// encoding of each accepted recording, and the upload size check. It holds
// the last accepted recording (its WAV, its MP3 once encoded, its length).
//
// A device hands its samples over some time after it heard them; stopping it
// at once would lose the end of the hold. So a stop first drains: capture
// goes on until the samples cover the time held (at most DRAIN_LIMIT_MS), and
// the recording is then cut to that time. Lengths count samples, not the clock.
class VoiceRecorder : public QObject {
    Q_OBJECT
public:
    // A recording must hold more samples than this time's to be kept.
    static constexpr qint64 SHORTEST_MS = 1000;
    static constexpr qint64 LONGEST_MS = 60000;
    // How long a stop waits at most for what the device still holds.
    static constexpr qint64 DRAIN_LIMIT_MS = 300;
    static constexpr qint64 DRAIN_STEP_MS = 10;
    // An MP3 of this many bytes or more is not uploaded.
    static constexpr qsizetype UPLOAD_LIMIT_BYTES = 2 * 1024 * 1024;

    static inline const QString TOO_SHORT = QStringLiteral("录音时间太短了");
    static inline const QString TOO_LONG = QStringLiteral("每次录音不能超过60秒");
    static inline const QString TOO_LARGE = QStringLiteral("语音文件过大，不能上传");
    static inline const QString NO_MICROPHONE = QStringLiteral("无法使用麦克风");

    // Callbacks run only while `owner` lives (a window passes its node's lifetime).
    explicit VoiceRecorder(Lifetime owner, QObject* parent = nullptr);
    ~VoiceRecorder() override;

    // Starts capturing and the limit's timer. Shows NO_MICROPHONE and returns
    // false when there is no microphone or access to it is refused; does
    // nothing while recording. A capture still draining ends first (kept as it is).
    bool start();
    // The stop gesture: drains, then keeps a recording of more than
    // SHORTEST_MS of samples (else TOO_SHORT, the held one staying). Does
    // nothing when not recording, as after the limit.
    void stop();
    // Ends the capture as the limit does (TOO_LONG, no shortest check), for a
    // screen that counts the limit on a timer of its own. Does nothing when
    // not recording, as after the limit.
    void stopAtLimit();
    // Ends a capture without keeping it: nothing is shown or encoded, and a
    // held recording stays. A capture already stopped and draining is kept
    // with what has come. Does nothing when not recording.
    void cancel();
    // Whether a hold is on (false once stopped, while it drains).
    [[nodiscard]] bool isRecording() const { return m_microphone != nullptr && !m_draining; }

    [[nodiscard]] bool hasRecording() const { return !m_wav.isEmpty(); }
    // Whole seconds of the held recording, rounded down.
    [[nodiscard]] int recordduration() const { return m_durationSeconds; }
    [[nodiscard]] const QByteArray& wav() const { return m_wav; }
    // The held recording's MP3: empty until its encoding completes.
    [[nodiscard]] const QByteArray& mp3() const { return m_mp3; }
    [[nodiscard]] bool isEncoded() const { return m_encoded; }

    // Returns whether `mp3` may be uploaded; shows TOO_LARGE when it may not.
    static bool checkUploadSize(const QByteArray& mp3);

    // A recording was kept and its encoding started (after a stop or the limit).
    std::function<void()> onAccepted;
    // Capture ended at LONGEST_MS (after onAccepted, with TOO_LONG shown).
    std::function<void()> onLimit;
    // The encoding of a kept recording completed: that recording's MP3, even
    // when a newer recording has been kept since.
    std::function<void(const QByteArray& mp3)> onEncoded;
    // The encoding of the held recording completed (mp3() is whole now); a
    // recording replaced before its encoding ended does not call it.
    std::function<void()> onHeldEncoded;

private:
    void finishCapture(bool atLimit);
    void drainStep();
    [[nodiscard]] bool drained();
    void endCapture();
    void keep(QByteArray wav, size_t samples);
    void releaseMicrophone();

    Lifetime m_owner;
    Timer m_limit;
    Timer m_drain;
    bool m_draining = false;
    bool m_stoppedAtLimit = false;
    qint64 m_heldMs = 0;
    qint64 m_drainStartedAt = 0;
    QPointer<Microphone> m_microphone;
    Mp3Encoder* m_encoder = nullptr;
    qint64 m_startedAt = 0;
    quint64 m_generation = 0;
    QByteArray m_wav;
    QByteArray m_mp3;
    int m_durationSeconds = 0;
    bool m_encoded = false;
};

/*
 * Checks voice recording, the WAV and MP3 formats and playback, mostly with fake devices driven by
 * a manual clock. Before each test a fresh app and a FakeVoiceDevices are set up and the fake goes
 * into the VoiceDevices slot, where a VoiceRecorder finds its microphone and encoder. Advancing
 * the clock then delivers samples, ends encodings that were given a fixed size, and finishes
 * playback, so lengths can be checked to the sample. Tests of the LAME encoder, the Qt decoder and
 * the Qt players wait in real time on the event loop instead. Those that need a certain machine,
 * such as one with no sound output, skip elsewhere.
 */
#include "AppFixture.h"
#include "FakeVoiceDevices.h"
#include "FixedSizeMp3Encoder.h"
#include "TimedStreamPlayer.h"
#include "TimedWavPlayer.h"
#include "WavFileMicrophone.h"

#include "display/Label.h"
#include "media/LameMp3Encoder.h"
#include "media/QtMicrophone.h"
#include "media/QtStreamPlayer.h"
#include "media/QtVoiceDevices.h"
#include "media/QtWavPlayer.h"
#include "media/WavFile.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/media/VoiceRecorder.h"
#include "time/ManualScheduler.h"

#include <QAudioDecoder>
#include <QAudioDevice>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <memory>
#include <tuple>

namespace {

// Samples per second of one channel. Tests turn clock time into sample counts as ms * RATE / 1000,
// in whole numbers.
constexpr int RATE = Microphone::SAMPLE_RATE;

// A tone gliding upwards with some deterministic noise on top: enough change
// for the encoder's every decision to matter.
std::vector<float> testSignal(double seconds, float amplitude = 0.6f)
{
    // The length is cut to whole samples. A test that holds the microphone for some time needs a
    // signal at least that long if it compares what was heard.
    std::vector<float> out(size_t(seconds * RATE));
    // The fixed start value makes every run produce the same samples, so encodings of two equal
    // calls can be compared byte for byte.
    quint32 noise = 12345;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform.
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits give a value from 0 up to but not including 1; taking off 0.5 and
        // scaling by 0.1 leaves noise between -0.05 and 0.05.
        const double jitter = (double(noise >> 8) / double(1 << 24) - 0.5) * 0.1;
        // The phase grows with t squared, so the pitch is its derivative, 220 + 360 t Hz: 220 Hz
        // at the start and 580 Hz after one second. Nothing is clipped here; an amplitude of 1.4
        // goes past full scale on purpose.
        out[i] = float(amplitude * std::sin(2 * M_PI * (220 + 180 * t) * t) + jitter);
    }
    return out;
}

// Reads four bytes whatever the host's byte order or the alignment of the position. There is no
// bounds check, so the caller must know that at + 4 lies within the array.
quint32 u32At(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// The two-byte counterpart of u32At, with the same duty on the caller to stay within the array.
quint16 u16At(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Gives an empty string when no info ball exists, so comparing with QString() means that no toast
// has been shown.
QString toastText()
{
    return GlobalConstant::myComInfoBall ? GlobalConstant::myComInfoBall->infoTxt->text() : QString();
}

} // namespace

// QtTest runs each private slot as a test, once per row if a slot of the same name ending in _data
// supplies rows. The helpers above the slots are in a plain private section so that they are not
// run as tests.
class TestVoice : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AppFixture> m_app;
    // The slot holds only the bare pointer to this object, so it has to live until the
    // installation is undone.
    std::unique_ptr<FakeVoiceDevices> m_devices;
    // Keeps the fake in the VoiceDevices slot; cleanup() takes it out before the fake is deleted.
    ServiceSlot<VoiceDevices>::Installed m_devicesInstalled;

    // Lets a shown toast go so that the next one can show.
    void clearToast() { m_app->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + 100); }

    // The microphones from now on hear `heard` through `device`; encoding takes 10 ms.
    void hearThrough(const std::vector<float>& heard, WavFileMicrophone::Device device)
    {
        m_devices->setHeard(WavFile::fromSamples(heard));
        m_devices->setMicrophoneDevice(device);
        // The fake encoder returns 3000 bytes whatever the length of the recording, so tests can
        // check the size without encoding anything.
        m_devices->setEncodedSize(3000, 10);
    }

    // Holds a recording for `ms` on the clock, then stops.
    void hold(VoiceRecorder& recorder, qint64 ms)
    {
        // A failed check returns from this helper only: the test is marked as failed, but the
        // calling function goes on after the call.
        QVERIFY(recorder.start());
        m_app->clock().advance(ms);
        // With a device that buffers, the recording may not be complete yet when this returns; the
        // caller then has to advance the clock for the drain.
        recorder.stop();
    }

private slots:
    // Runs before every test and before every data row, so no clock time, toast or device setting
    // carries over from one row to the next.
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        m_devices = std::make_unique<FakeVoiceDevices>();
        m_devicesInstalled = VoiceDevices::slot.install(m_devices.get());
    }

    // Undoes init() in reverse order: first the slot lets go of the fake, then the fake is
    // deleted, and the app it worked with goes last.
    void cleanup()
    {
        m_devicesInstalled.uninstall();
        m_devices.reset();
        m_app.reset();
    }

    // Checks the header field by field at its byte offsets. Three samples of two bytes make 6
    // bytes of data, and that number has to appear in both length fields.
    void wavHeader()
    {
        const QByteArray wav = WavFile::fromSamples({0.1f, 0.2f, 0.3f});
        QCOMPARE(wav.size(), WavFile::HEADER_BYTES + 6);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        // The RIFF length counts everything after its own eight bytes: the file has 44 + 6 = 50
        // bytes, so the field holds 42.
        QCOMPARE(u32At(wav, 4), 36u + 6u);
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        // The length of the format chunk that follows, which is 16 bytes for plain PCM.
        QCOMPARE(u32At(wav, 16), 16u);
        QCOMPARE(u16At(wav, 20), quint16(1)); // PCM
        QCOMPARE(u16At(wav, 22), quint16(1)); // mono
        QCOMPARE(u32At(wav, 24), quint32(RATE));
        // Bytes per second: the sample rate times one channel times two bytes. The next two fields
        // are the bytes per sample frame and the bits per sample.
        QCOMPARE(u32At(wav, 28), quint32(RATE * 2));
        QCOMPARE(u16At(wav, 32), quint16(2));
        QCOMPARE(u16At(wav, 34), quint16(16));
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        QCOMPARE(u32At(wav, 40), 6u);
        // An empty recording still gives a complete header, with no data behind it.
        QCOMPARE(WavFile::fromSamples({}).size(), WavFile::HEADER_BYTES);
    }

    // The rows fix the rule for conversion: multiply by 32767, clip to the 16-bit range, then cut
    // the fraction. Clipping comes after scaling, which is why -1.0 gives -32767 while -1.5,
    // scaled to about -49150, gives -32768.
    void wavSamples_data()
    {
        QTest::addColumn<float>("sample");
        QTest::addColumn<int>("pcm");
        QTest::newRow("silence") << 0.0f << 0;
        QTest::newRow("full scale") << 1.0f << 32767;
        QTest::newRow("negative full scale") << -1.0f << -32767;
        QTest::newRow("half, cut towards zero") << 0.5f << 16383;
        QTest::newRow("negative half") << -0.5f << -16383;
        QTest::newRow("clipped high") << 1.5f << 32767;
        QTest::newRow("clipped low") << -1.5f << -32768;
        // Converting NaN to an integer is undefined in C++, so it has to be caught and turned into
        // silence.
        QTest::newRow("not a number") << std::nanf("") << 0;
    }

    void wavSamples()
    {
        QFETCH(float, sample);
        QFETCH(int, pcm);
        // Between two known neighbours, so a wrong byte order or offset shows.
        const QByteArray wav = WavFile::fromSamples({0.25f, sample, -0.25f});
        // 0.25 * 32767 is 8191.75, which is cut to 8191. The first sample lies right behind the
        // 44-byte header and the others follow two bytes apart.
        QCOMPARE(int(qFromLittleEndian<qint16>(wav.constData() + 44)), 8191);
        QCOMPARE(int(qFromLittleEndian<qint16>(wav.constData() + 46)), pcm);
        QCOMPARE(int(qFromLittleEndian<qint16>(wav.constData() + 48)), -8191);
        // Reads the same file back through the production parser, so writer and reader have to
        // agree as well.
        QCOMPARE(WavFile::pcm(wav), (std::vector<qint16>{8191, qint16(pcm), -8191}));
    }

    void mp3EqualsLameCommand_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<float>("amplitude");
        QTest::newRow("3.5 s tone") << 3.5 << 0.6f;
        QTest::newRow("1.2 s quiet") << 1.2 << 0.05f;
        // At amplitude 1.4 the tone passes full scale, so the encoder gets samples flattened at
        // the 16-bit limits.
        QTest::newRow("2 s clipping") << 2.0 << 1.4f;
    }

    // Encodes one WAV file with both the lame command and LameMp3Encoder and expects identical
    // bytes. That only works while the options given here and the settings in the encoder stay the
    // same: mono, 64 kbit/s, quality 5 and no ReplayGain. Change one side and the other has to
    // follow.
    void mp3EqualsLameCommand()
    {
        QFETCH(double, seconds);
        QFETCH(float, amplitude);
        const QString lame = QStandardPaths::findExecutable(QStringLiteral("lame"));
        if (lame.isEmpty())
            QSKIP("the lame command is not installed (scripts/setup.sh installs it)");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray wav = WavFile::fromSamples(testSignal(seconds, amplitude));
        QFile in(dir.filePath(QStringLiteral("in.wav")));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(wav);
        // Closing writes out whatever is still buffered; the command must find the whole file when
        // it starts.
        in.close();
        QProcess process;
        process.start(lame, {QStringLiteral("--quiet"), QStringLiteral("-m"), QStringLiteral("m"), QStringLiteral("-b"),
                             QStringLiteral("64"), QStringLiteral("-q"), QStringLiteral("5"),
                             QStringLiteral("--noreplaygain"), in.fileName(), dir.filePath(QStringLiteral("out.mp3"))});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QFile out(dir.filePath(QStringLiteral("out.mp3")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray expected = out.readAll();
        // Guards the comparison below: two empty results would be equal too.
        QVERIFY(expected.size() > 1000);
        const QByteArray mp3 = LameMp3Encoder::encodeNow(wav);
        // The sizes are compared first because a mismatch then prints two readable numbers, while
        // the check of the bytes says only whether they match.
        QCOMPARE(mp3.size(), expected.size());
        QVERIFY(mp3 == expected);
        // The first frame carries the Info tag of a constant-rate stream.
        QVERIFY(mp3.left(200).contains("Info"));
    }

    // Encodes a full 60 s recording and has Qt decode it again, counting the sample frames. It
    // would show a file that is cut off, or one with the wrong rate or channel count.
    void longestRecordingDecodesWhole()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("60s.mp3")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(LameMp3Encoder::encodeNow(WavFile::fromSamples(testSignal(60))));
        file.close();
        QAudioDecoder decoder;
        decoder.setSource(QUrl::fromLocalFile(file.fileName()));
        qint64 frames = 0;
        QAudioFormat format;
        // Connected before start() so that no buffer is missed. Each signal takes one decoded
        // buffer, and the format kept at the end is that of the last one.
        connect(&decoder, &QAudioDecoder::bufferReady, this, [&] {
            const QAudioBuffer buffer = decoder.read();
            format = buffer.format();
            frames += buffer.frameCount();
        });
        QSignalSpy finished(&decoder, &QAudioDecoder::finished);
        QSignalSpy failed(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error));
        decoder.start();
        // Either signal ends the wait, so a decoding error is reported with its text at once and
        // not as a timeout after a minute.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() || !failed.isEmpty(), 60000);
        QVERIFY2(failed.isEmpty(), qPrintable(decoder.errorString()));
        QCOMPARE(format.sampleRate(), RATE);
        QCOMPARE(format.channelCount(), 1);
        // The Info tag lets a decoder drop the encoder's delay and padding; allow one frame either way.
        QVERIFY2(std::abs(frames - 60 * RATE) <= 1152, qPrintable(QString::number(frames)));
    }

    // The callback must come exactly once, later than the encode() call and on the thread that
    // made the call, with the same bytes as the synchronous encodeNow().
    void completionComesOnceAsEvent()
    {
        LameMp3Encoder encoder;
        const QByteArray wav = WavFile::fromSamples(testSignal(1.5));
        QObject owner;
        QList<QByteArray> results;
        QThread* deliveredOn = nullptr;
        encoder.encode(wav, Lifetime(&owner), [&](const QByteArray& mp3) {
            results.append(mp3);
            deliveredOn = QThread::currentThread();
        });
        QVERIFY(results.isEmpty()); // never from inside encode()
        // This wait runs the event loop, which the delivery depends on.
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 20000);
        // Keeps the event loop running a little longer, so that a second delivery would be counted
        // by the next check.
        QTest::qWait(200);
        QCOMPARE(results.size(), 1);
        QCOMPARE(deliveredOn, QThread::currentThread());
        QCOMPARE(results.first(), LameMp3Encoder::encodeNow(wav));
    }

    void completionAfterReleaseIsDropped_data()
    {
        QTest::addColumn<bool>("releaseEncoder");
        QTest::newRow("owner released") << false;
        QTest::newRow("encoder released") << true;
    }

    // Releases either the callback's owner or the encoder itself while a job is under way, and
    // expects the callback never to run. Both the Lifetime and the encoder's destructor therefore
    // have to cut the delivery.
    void completionAfterReleaseIsDropped()
    {
        QFETCH(bool, releaseEncoder);
        auto encoder = std::make_unique<LameMp3Encoder>();
        const QByteArray wav = WavFile::fromSamples(testSignal(1.5));
        int dropped = 0;
        auto owner = std::make_unique<QObject>();
        encoder->encode(wav, Lifetime(owner.get()), [&](const QByteArray&) { ++dropped; });
        if (releaseEncoder)
            encoder.reset();
        else
            owner.reset();
        // A later job as long as the first on an encoder that lives: once it is
        // delivered, the first has had its chance too.
        LameMp3Encoder other;
        QObject live;
        int delivered = 0;
        other.encode(wav, Lifetime(&live), [&](const QByteArray&) { ++delivered; });
        QTRY_COMPARE_WITH_TIMEOUT(delivered, 1, 20000);
        // Only an encoder that still lives can be asked whether its job is over: when it has no
        // future watchers left among its children, the completion has been dealt with.
        if (encoder)
            QTRY_COMPARE_WITH_TIMEOUT(encoder->findChildren<QFutureWatcherBase*>().size(), 0, 20000);
        QTest::qWait(100);
        QCOMPARE(dropped, 0);
    }

    // A recording must be longer than one second: exactly 1000 ms is refused and 1001 ms is kept.
    // Seconds are cut, not rounded, so 5800 ms counts as 5, and a hold of 61500 ms ends at the 60
    // s limit.
    void recorderTimings_data()
    {
        QTest::addColumn<qint64>("holdMs");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<qint64>("samples");
        QTest::newRow("900 ms") << qint64(900) << false << VoiceRecorder::TOO_SHORT << 0 << qint64(0);
        QTest::newRow("1000 ms exactly") << qint64(1000) << false << VoiceRecorder::TOO_SHORT << 0 << qint64(0);
        QTest::newRow("1001 ms") << qint64(1001) << true << QString() << 1 << qint64(1001 * RATE / 1000);
        QTest::newRow("5800 ms") << qint64(5800) << true << QString() << 5 << qint64(5800 * RATE / 1000);
        QTest::newRow("held past 60 s") << qint64(61500) << true << VoiceRecorder::TOO_LONG << 60 << qint64(60 * RATE);
    }

    // Runs one recording through its whole life: start, hold, stop and encoding. A refused
    // recording must leave nothing behind: no samples, no duration and no MP3.
    void recorderTimings()
    {
        QFETCH(qint64, holdMs);
        QFETCH(bool, kept);
        QFETCH(QString, toast);
        QFETCH(int, seconds);
        QFETCH(qint64, samples);
        // Two seconds longer than the longest recording, so the signal does not run out during the
        // 61.5 s hold.
        const std::vector<float> heard = testSignal(62);
        m_devices->setHeard(WavFile::fromSamples(heard));
        constexpr qint64 encodeMs = 3000; // longer than any hold past the limit
        m_devices->setEncodedSize(5000, encodeMs);
        QObject owner;
        VoiceRecorder recorder{Lifetime(&owner)};
        int accepted = 0, limits = 0;
        recorder.onAccepted = [&] { ++accepted; };
        // The recorder must already have stopped when it reports the limit, so that a handler may
        // rely on its state.
        recorder.onLimit = [&] {
            ++limits;
            QVERIFY(!recorder.isRecording());
        };
        QVERIFY(recorder.start());
        m_app->clock().advance(holdMs);
        recorder.stop(); // past the limit: a release that must do nothing
        QCOMPARE(recorder.isRecording(), false);
        QCOMPARE(toastText(), toast);
        QCOMPARE(accepted, kept ? 1 : 0);
        QCOMPARE(limits, toast == VoiceRecorder::TOO_LONG ? 1 : 0);
        QCOMPARE(recorder.hasRecording(), kept);
        QCOMPARE(recorder.recordduration(), seconds);
        QCOMPARE(qint64(WavFile::pcm(recorder.wav()).size()), samples);
        if (kept) {
            // What the microphone heard, sample for sample, from the start.
            const std::vector<float> expected(heard.begin(), heard.begin() + samples);
            QVERIFY(recorder.wav() == WavFile::fromSamples(expected));
            // The encoder got one job, and its input was exactly the WAV file the recorder holds.
            QCOMPARE(m_devices->lastFixedEncoder()->inputs(), QList<QByteArray>{recorder.wav()});
        }
        // Held past the limit, the encoding began at 60000 ms and is due at 63000, while the clock
        // stands at 61500. In the other kept rows it has only just begun.
        QVERIFY(!recorder.isEncoded());
        m_app->clock().advance(encodeMs);
        QCOMPARE(recorder.isEncoded(), kept);
        QCOMPARE(recorder.mp3().size(), kept ? 5000 : 0);
    }

    // The shortest length counts the samples the device gave, not the time the button was held.
    void shortestCountsSamples_data()
    {
        QTest::addColumn<qint64>("holdMs");
        QTest::addColumn<qint64>("deliveredMs");
        QTest::addColumn<bool>("kept");
        QTest::newRow("0.9 s of samples in a 1.2 s hold") << qint64(1200) << qint64(900) << false;
        QTest::newRow("1.0 s of samples in a 1.2 s hold") << qint64(1200) << qint64(1000) << false;
        QTest::newRow("1.05 s of samples in a 1.2 s hold") << qint64(1200) << qint64(1050) << true;
        // A value of -1 stands for a device that never stalls, so everything held is delivered.
        QTest::newRow("1.05 s held, all delivered") << qint64(1050) << qint64(-1) << true;
    }

    void shortestCountsSamples()
    {
        QFETCH(qint64, holdMs);
        QFETCH(qint64, deliveredMs);
        QFETCH(bool, kept);
        hearThrough(testSignal(3), {.stallsAfterMs = deliveredMs});
        VoiceRecorder recorder{Lifetime(this)};
        int accepted = 0;
        recorder.onAccepted = [&] { ++accepted; };
        hold(recorder, holdMs);
        // A stalled device does not hand over the rest, so the stop may still be waiting. After
        // this long on the clock the recorder must have decided with what it got.
        m_app->clock().advance(VoiceRecorder::DRAIN_LIMIT_MS);
        QCOMPARE(accepted, kept ? 1 : 0);
        QCOMPARE(toastText(), kept ? QString() : VoiceRecorder::TOO_SHORT);
        // Nothing is encoded for a refused recording.
        QCOMPARE(m_devices->lastFixedEncoder() != nullptr, kept);
        // The expected count follows the device: 1050 ms delivered in a 1200 ms hold gives 1050 *
        // RATE / 1000 samples.
        const qint64 samples = deliveredMs < 0 ? holdMs * RATE / 1000 : deliveredMs * RATE / 1000;
        QCOMPARE(qint64(WavFile::pcm(recorder.wav()).size()), kept ? samples : 0);
    }

    // A device that keeps 200 ms in its own buffer: the stop waits for them, so the
    // recording is as long as the hold, and the heard signal is whole from its start.
    void stopDrainsWhatTheDeviceHolds_data()
    {
        QTest::addColumn<qint64>("holdMs");
        QTest::newRow("1.5 s") << qint64(1500);
        QTest::newRow("1.2 s") << qint64(1200);
        QTest::newRow("20 s") << qint64(20000);
    }

    void stopDrainsWhatTheDeviceHolds()
    {
        QFETCH(qint64, holdMs);
        constexpr qint64 bufferMs = 200;
        const std::vector<float> heard = testSignal(21);
        // The signal of 21 s covers the longest hold of 20 s and the tolerance allowed below.
        hearThrough(heard, {.bufferMs = bufferMs});
        VoiceRecorder recorder{Lifetime(this)};
        int accepted = 0;
        recorder.onAccepted = [&] { ++accepted; };
        hold(recorder, holdMs);
        // Released: no longer recording, but not kept before the device handed the rest over.
        QVERIFY(!recorder.isRecording());
        QCOMPARE(accepted, 0);
        m_app->clock().advance(bufferMs);
        QCOMPARE(accepted, 1);
        QCOMPARE(toastText(), QString());
        const qint64 samples = WavFile::pcm(recorder.wav()).size();
        // The length may differ from the hold by up to 100 ms. The content gets no such tolerance:
        // the signal is cut to the length received and must then match in every sample.
        QVERIFY2(std::abs(samples - holdMs * RATE / 1000) <= 100 * RATE / 1000, qPrintable(QString::number(samples)));
        const std::vector<float> expected(heard.begin(), heard.begin() + samples);
        QVERIFY(recorder.wav() == WavFile::fromSamples(expected));
        QCOMPARE(recorder.recordduration(), int(holdMs / 1000));
    }

    // Closing the window while the last recording drains keeps it (it was released), and a
    // new press ends the drain first.
    void drainEndsEarlyOnCancelOrPress()
    {
        hearThrough(testSignal(5), {.bufferMs = 200});
        VoiceRecorder recorder{Lifetime(this)};
        int accepted = 0;
        recorder.onAccepted = [&] { ++accepted; };
        hold(recorder, 2000);
        // The button was already released, so cancel() ends the drain and keeps what has arrived:
        // 2000 ms held less the 200 still in the device makes 1800.
        recorder.cancel();
        QCOMPARE(accepted, 1);
        QCOMPARE(qint64(WavFile::pcm(recorder.wav()).size()), qint64(1800) * RATE / 1000);
        hold(recorder, 1500);
        // Starting again finishes the second recording first, at 1500 - 200 = 1300 ms, and only
        // then captures anew.
        QVERIFY(recorder.start());
        QCOMPARE(accepted, 2);
        QCOMPARE(qint64(WavFile::pcm(recorder.wav()).size()), qint64(1300) * RATE / 1000);
        QVERIFY(recorder.isRecording());
        // This time the recording is still running, so cancel() throws it away and the count stays
        // at 2.
        recorder.cancel();
        QCOMPARE(accepted, 2);
    }

    // A refused recording must not replace the one held before it: WAV, MP3, duration and encoded
    // state all stay those of the first.
    void tooShortKeepsTheHeldRecording()
    {
        m_devices->setHeard(WavFile::fromSamples(testSignal(5)));
        m_devices->setEncodedSize(4000, 10);
        VoiceRecorder recorder{Lifetime(this)};
        hold(recorder, 2500);
        // The fake encoder is set to 10 ms, so the first recording's MP3 is ready after this step.
        m_app->clock().advance(10);
        const QByteArray wav = recorder.wav();
        const QByteArray mp3 = recorder.mp3();
        QCOMPARE(mp3.size(), 4000);
        clearToast();
        hold(recorder, 700);
        QCOMPARE(toastText(), VoiceRecorder::TOO_SHORT);
        QVERIFY(recorder.wav() == wav);
        QVERIFY(recorder.mp3() == mp3);
        QCOMPARE(recorder.recordduration(), 2);
        QVERIFY(recorder.isEncoded());
        QCOMPARE(m_devices->microphonesMade(), 2); // one microphone per capture
    }

    // Starts a second recording while the first is still being encoded. Each completion is
    // reported through onEncoded, but only the one that belongs to the held recording may set
    // mp3() and isEncoded().
    void overlappingRecordingsKeepTheirBytes()
    {
        m_devices->setHeard(WavFile::fromSamples(testSignal(10)));
        m_devices->setEncodedSize(3000, 5000);
        VoiceRecorder recorder{Lifetime(this)};
        QList<QByteArray> completions;
        recorder.onEncoded = [&](const QByteArray& mp3) { completions.append(mp3); };
        hold(recorder, 2000); // completes at 7000
        const QByteArray firstWav = recorder.wav();
        hold(recorder, 3000); // kept at 5000, completes at 10000
        const QByteArray secondWav = recorder.wav();
        QVERIFY(firstWav != secondWav);
        // The clock now stands at 7000, where the first encoding ends; the second has 3000 ms to
        // go.
        m_app->clock().advance(2000);
        QCOMPARE(completions.size(), 1);
        // The first recording's completion must not pass for the held one.
        QVERIFY(!recorder.isEncoded());
        QVERIFY(recorder.mp3().isEmpty());
        m_app->clock().advance(3000);
        QCOMPARE(completions.size(), 2);
        QVERIFY(recorder.isEncoded());
        QVERIFY(recorder.mp3() == completions.at(1));
        QVERIFY(completions.at(0) != completions.at(1));
        // Both jobs went to the same encoder, in the order they were recorded.
        QCOMPARE(m_devices->lastFixedEncoder()->inputs(), (QList<QByteArray>{firstWav, secondWav}));
        QCOMPARE(recorder.wav(), secondWav);
        QCOMPARE(recorder.recordduration(), 3);
    }

    // The limit is 2 * 1024 * 1024 = 2097152 bytes and is itself refused: a file has to be smaller
    // to be sent.
    void uploadSizeLimit_data()
    {
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<bool>("sent");
        QTest::newRow("one byte under") << qsizetype(2097151) << true;
        QTest::newRow("at the limit") << qsizetype(2097152) << false;
        QTest::newRow("over") << qsizetype(3000000) << false;
    }

    void uploadSizeLimit()
    {
        QFETCH(qsizetype, bytes);
        QFETCH(bool, sent);
        m_devices->setEncodedSize(bytes, 10);
        VoiceRecorder recorder{Lifetime(this)};
        QList<QByteArray> uploads;
        // The recorder reports an encoding of any size; the check is made by the receiver of the
        // callback, as here, and a refusal shows the toast.
        recorder.onEncoded = [&](const QByteArray& mp3) {
            if (VoiceRecorder::checkUploadSize(mp3))
                uploads.append(mp3);
        };
        hold(recorder, 1500);
        m_app->clock().advance(10);
        QCOMPARE(uploads.size(), sent ? 1 : 0);
        QCOMPARE(toastText(), sent ? QString() : VoiceRecorder::TOO_LARGE);
        QVERIFY(recorder.hasRecording()); // a refused one stays held
        QCOMPARE(recorder.mp3().size(), bytes);
    }

    // A start that finds no microphone returns false, shows the toast and leaves the recorder
    // idle.
    void noMicrophone()
    {
        m_devices->setMicrophoneAvailable(false);
        VoiceRecorder recorder{Lifetime(this)};
        int accepted = 0;
        recorder.onAccepted = [&] { ++accepted; };
        QVERIFY(!recorder.start());
        QCOMPARE(toastText(), VoiceRecorder::NO_MICROPHONE);
        QVERIFY(!recorder.isRecording());
        // Goes past the 60 s limit: the failed start must not have left a timer that stops or
        // accepts a recording later.
        m_app->clock().advance(61000);
        recorder.stop();
        QCOMPARE(accepted, 0);
        QVERIFY(!recorder.hasRecording());
    }

    // A caller may end a recording early with stopAtLimit(), which acts like the recorder's own
    // limit: toast, onLimit and a kept recording. The second half checks that onHeldEncoded speaks
    // only for the recording held at that moment.
    void limitOnTheCallersTimer()
    {
        m_devices->setEncodedSize(3000, 2000);
        VoiceRecorder recorder{Lifetime(this)};
        int limits = 0;
        QList<int> held;
        recorder.onLimit = [&] { ++limits; };
        // Notes the duration at the time of the call, which tells which recording the report was
        // about.
        recorder.onHeldEncoded = [&] { held.append(recorder.recordduration()); };
        QVERIFY(recorder.start());
        m_app->clock().advance(30500);
        recorder.stopAtLimit();
        QCOMPARE(toastText(), VoiceRecorder::TOO_LONG);
        QCOMPARE(limits, 1);
        QCOMPARE(recorder.recordduration(), 30);
        QVERIFY(!recorder.isRecording());
        recorder.stopAtLimit(); // after the limit: nothing
        QCOMPARE(limits, 1);
        // A recording replaced before its encoding ends does not report as held.
        m_app->clock().advance(100);
        hold(recorder, 1200); // the first encoding is still running
        m_app->clock().advance(1000);
        // The first encoding ran from 30500 to 32500 and the clock is at 32800, so it has ended,
        // but its recording was replaced at 31800. The second one ends at 33800, after the next
        // step.
        QCOMPARE(held, QList<int>{});
        m_app->clock().advance(1000);
        QCOMPARE(held, QList<int>{1});
        QCOMPARE(recorder.mp3().size(), 3000);
    }

    // The owner's release silences the callbacks but does not stop the work: the encoding under
    // way still reaches the recorder.
    void releasedOwnerHearsNothing()
    {
        m_devices->setEncodedSize(2000, 500);
        auto owner = std::make_unique<QObject>();
        VoiceRecorder recorder{Lifetime(owner.get())};
        int encoded = 0;
        recorder.onEncoded = [&](const QByteArray&) { ++encoded; };
        hold(recorder, 1500);
        owner.reset();
        m_app->clock().advance(1000);
        QCOMPARE(encoded, 0);
        QVERIFY(recorder.isEncoded()); // the recorder itself still holds its MP3
    }

    // No fixed size is set here, so the recording goes through LAME. The hold runs on the manual
    // clock, while the encoding takes real time and needs the QTRY wait. 2 s at 64 kbit/s is about
    // 16000 bytes, in the middle of the range checked.
    void recorderWithTheRealEncoder()
    {
        m_devices->setHeard(WavFile::fromSamples(testSignal(3)));
        VoiceRecorder recorder{Lifetime(this)};
        QList<QByteArray> completions;
        recorder.onEncoded = [&](const QByteArray& mp3) { completions.append(mp3); };
        hold(recorder, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(completions.size(), 1, 20000);
        QVERIFY(recorder.isEncoded());
        QCOMPARE(recorder.mp3(), LameMp3Encoder::encodeNow(recorder.wav()));
        // About 2 s at 64 kbit/s.
        QVERIFY(recorder.mp3().size() > 14000 && recorder.mp3().size() < 18000);
    }

    // Tests the fake players themselves, since other tests build on their timing. ended must come
    // only when a sound was heard to its end; a stop gives no signal, and a sound that cannot be
    // heard gives failed instead.
    void playerDoubles()
    {
        const QUrl url(QStringLiteral("http://127.0.0.1/voice/1.mp3"));
        m_devices->setStreamLength(url, 1200);
        StreamPlayer* stream = m_devices->createStreamPlayer(url, this);
        QSignalSpy streamEnded(stream, &StreamPlayer::ended);
        stream->play();
        m_app->clock().advance(1000);
        // The restart at 1000 ms moves the end from 1200 to 2200: at 2100 there is still no
        // signal, and 100 ms later there is.
        stream->play(); // from the start again
        m_app->clock().advance(1100);
        QCOMPARE(streamEnded.size(), 0);
        m_app->clock().advance(100);
        QCOMPARE(streamEnded.size(), 1);
        stream->play();
        stream->stop();
        m_app->clock().advance(2000);
        QCOMPARE(streamEnded.size(), 1); // a stop is no end

        // Not heard is no end: a recording that cannot be played, or no sound output, fails instead.
        const QUrl broken(QStringLiteral("http://127.0.0.1/voice/2.mp3"));
        // A length of -1 marks the address as one that cannot be played.
        m_devices->setStreamLength(broken, -1);
        // Two causes share the same course of events: a broken recording with sound output
        // present, and a good one without any output.
        for (const auto& [output, link, why] : {std::tuple{true, broken, PlaybackFailure::Unplayable},
                                                std::tuple{false, url, PlaybackFailure::NoOutput}}) {
            m_devices->setSoundOutput(output);
            StreamPlayer* silent = m_devices->createStreamPlayer(link, this);
            QSignalSpy silentEnded(silent, &StreamPlayer::ended);
            QSignalSpy silentFailed(silent, &StreamPlayer::failed);
            silent->play();
            QCOMPARE(silentFailed.size(), 0); // later, as an event
            m_app->clock().advance(ManualScheduler::FRAME_MS);
            QCOMPARE(silentFailed.size(), 1);
            QCOMPARE(silentFailed.first().first().value<PlaybackFailure>(), why);
            QVERIFY(!silent->isPlaying());
            m_app->clock().advance(5000);
            QCOMPARE(silentEnded.size(), 0);
        }
        m_devices->setSoundOutput(true);

        WavPlayer* wav = m_devices->createWavPlayer(this);
        QSignalSpy wavEnded(wav, &WavPlayer::ended);
        // The playing time comes from the samples: RATE * 2 of them last 2000 ms, so the player
        // still plays at 1999 and has ended one millisecond later.
        wav->play(WavFile::fromSamples(std::vector<float>(size_t(RATE * 2), 0.1f)));
        m_app->clock().advance(1999);
        QVERIFY(wav->isPlaying());
        m_app->clock().advance(1);
        QCOMPARE(wavEnded.size(), 1);
        QVERIFY(!wav->isPlaying());
        // Without sound output a new player fails at once instead.
        m_devices->setSoundOutput(false);
        WavPlayer* mute = m_devices->createWavPlayer(this);
        QSignalSpy muteEnded(mute, &WavPlayer::ended);
        QSignalSpy muteFailed(mute, &WavPlayer::failed);
        mute->play(WavFile::fromSamples(std::vector<float>(size_t(RATE * 2), 0.1f)));
        m_app->clock().advance(ManualScheduler::FRAME_MS);
        QCOMPARE(muteFailed.size(), 1);
        m_app->clock().advance(3000);
        QCOMPARE(muteEnded.size(), 0);
    }

    // The Qt players must behave like the fakes when there is no output: one failure, delivered
    // after play() has returned, and no ended signal.
    void realPlayersWithoutOutputStopAtOnce()
    {
        if (QtVoiceDevices::hasAudioOutput())
            QSKIP("this machine has a sound output; the players play for real");
        QtWavPlayer wav;
        QSignalSpy wavEnded(&wav, &WavPlayer::ended);
        QSignalSpy wavFailed(&wav, &WavPlayer::failed);
        wav.play(WavFile::fromSamples(testSignal(1)));
        QCOMPARE(wavFailed.size(), 0); // later, as an event
        QVERIFY(wavFailed.wait(2000));
        QCOMPARE(wavFailed.first().first().value<PlaybackFailure>(), PlaybackFailure::NoOutput);
        QCOMPARE(wavEnded.size(), 0);
        // The address need not lead anywhere: the reason expected is the missing output, not the
        // unreachable recording.
        QtStreamPlayer stream(QUrl(QStringLiteral("http://127.0.0.1:9/none.mp3")));
        QSignalSpy streamEnded(&stream, &StreamPlayer::ended);
        QSignalSpy streamFailed(&stream, &StreamPlayer::failed);
        stream.play();
        QCOMPARE(streamFailed.size(), 0);
        QVERIFY(streamFailed.wait(5000));
        // Leaves time for a second failure, for instance one from the address, to show up in the
        // count.
        QTest::qWait(200);
        QCOMPARE(streamFailed.size(), 1);
        QCOMPARE(streamFailed.first().first().value<PlaybackFailure>(), PlaybackFailure::NoOutput);
        QCOMPARE(streamEnded.size(), 0);
        QVERIFY(!stream.isPlaying());
    }

    // A refused start leaves the microphone idle, and stop() may still be called afterwards and
    // returns no samples.
    void realMicrophoneWithoutInputRefuses()
    {
        if (!QMediaDevices::defaultAudioInput().isNull())
            QSKIP("this machine has an audio input; refusing needs one without");
        QtMicrophone microphone;
        QVERIFY(!microphone.start(VoiceRecorder::LONGEST_MS));
        QVERIFY(!microphone.isCapturing());
        QVERIFY(microphone.stop().empty());
    }

    // Serves an MP3 from a small HTTP server in the same process and loads it with the Qt player.
    // Loading is checked on every machine; playing to the end only where there is a sound output.
    void realStreamPlayerLoadsOverLoopback()
    {
        const QByteArray mp3 = LameMp3Encoder::encodeNow(WavFile::fromSamples(testSignal(1.5)));
        QHttpServer server;
        // The handler keeps its own copy of the bytes, which it needs for as long as the server
        // may answer.
        server.route(QStringLiteral("/voice.mp3"),
                     [mp3] { return QHttpServerResponse(QByteArrayLiteral("audio/mpeg"), mp3); });
        const quint16 port = server.listen(QHostAddress::LocalHost);
        QVERIFY(port != 0);
        QtStreamPlayer player(QUrl(QStringLiteral("http://127.0.0.1:%1/voice.mp3").arg(port)));
        // This signal comes for success and failure alike, so isLoaded() has to be asked
        // afterwards.
        QSignalSpy settled(&player, &QtStreamPlayer::loadingSettled);
        QVERIFY(settled.wait(15000));
        QVERIFY2(player.isLoaded(), "the local MP3 did not load");
        if (!QtVoiceDevices::hasAudioOutput())
            QSKIP("loaded; no sound output on this machine to play it through");
        QSignalSpy ended(&player, &StreamPlayer::ended);
        player.play();
        QVERIFY(player.isPlaying());
        QVERIFY(ended.wait(10000));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it has to be
// included here.
QTEST_MAIN(TestVoice)
#include "tst_voice.moc"

// The voice pipeline on a 60 s, 44.1 kHz mono recording: the microphone
// double hears it on the manual clock; from stop, the WAV recording is built
// and encoded by LameMp3Encoder until its completion arrives on this thread,
// against the lame command at the same settings on the same WAV file.
//
//   ./build/bench/bench_voice_pipeline [runs]
//
// Printed, each with its goal:
// - memory, measured first while the process is fresh: the peak resident set
//   (VmHWM after clear_refs) over the baseline, divided by what the pipeline
//   must hold (the float samples, the WAV and the MP3 bytes);
// - time from stop to completion against the lame command, medians of the
//   runs (5 by default), and whether both outputs are the same bytes;
// - the longest gap between ticks of a 1 ms timer on this thread while one
//   encoding runs, against the same time idle.
#include "WavFileMicrophone.h"
#include "media/LameMp3Encoder.h"
#include "media/WavFile.h"
#include "time/ManualScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr qint64 RECORDING_MS = 60000;

std::vector<float> heardSignal()
{
    std::vector<float> out(Microphone::samplesIn(RECORDING_MS));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / Microphone::SAMPLE_RATE;
        out[i] = float(0.5 * std::sin(2 * M_PI * (200 + 5 * t) * t) + 0.1 * std::sin(2 * M_PI * 3100 * t));
    }
    return out;
}

qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

struct Outcome {
    double stopToCompletionMs = 0;
    qint64 longestGapMs = 0;
    QByteArray wav;
    QByteArray mp3;
};

// Holds the microphone for the whole recording on the manual clock, then
// stops and waits for the completion, ticking a 1 ms timer meanwhile.
Outcome recordAndEncode(ManualScheduler& clock, WavFileMicrophone& microphone)
{
    microphone.start(RECORDING_MS);
    clock.advance(RECORDING_MS);
    Outcome outcome;
    QEventLoop loop;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { outcome.longestGapMs = std::max(outcome.longestGapMs, sinceTick.restart()); });
    LameMp3Encoder encoder;
    QObject context;
    QElapsedTimer elapsed;
    elapsed.start();
    {
        std::vector<float> samples = microphone.stop();
        outcome.wav = WavFile::fromSamples(samples);
    }
    encoder.encode(outcome.wav, Lifetime(&context), [&](const QByteArray& mp3) {
        outcome.stopToCompletionMs = double(elapsed.nsecsElapsed()) / 1e6;
        outcome.mp3 = mp3;
        loop.quit();
    });
    sinceTick.start();
    ticker.start();
    loop.exec();
    return outcome;
}

qint64 idleGap(double ms)
{
    QEventLoop loop;
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    QTimer::singleShot(int(std::ceil(ms)), &loop, &QEventLoop::quit);
    sinceTick.start();
    ticker.start();
    loop.exec();
    return longest;
}

double lameCommandMs(const QString& lame, const QString& wavPath, const QString& mp3Path)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QProcess::execute(lame,
                      {QStringLiteral("--quiet"), QStringLiteral("-m"), QStringLiteral("m"), QStringLiteral("-b"),
                       QString::number(LameMp3Encoder::KBITS_PER_SECOND), QStringLiteral("-q"),
                       QString::number(LameMp3Encoder::QUALITY), QStringLiteral("--noreplaygain"), wavPath, mp3Path});
    return double(elapsed.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? QByteArray(argv[1]).toInt() : 5);
    const QString lame = QStandardPaths::findExecutable(QStringLiteral("lame"));
    if (lame.isEmpty()) {
        std::fprintf(stderr, "the lame command is not installed (scripts/setup.sh installs it)\n");
        return 1;
    }
    ManualScheduler clock;
    const auto clockInstalled = Scheduler::slot.install(&clock);
    // The double's own copy of what it hears is part of the baseline, not of the pipeline.
    WavFileMicrophone microphone(WavFile::fromSamples(heardSignal()), true, {});

    if (!resetPeak()) {
        std::fprintf(stderr, "cannot reset the peak resident set (/proc/self/clear_refs)\n");
        return 1;
    }
    const qint64 baselineKb = statusKb("VmRSS:");
    Outcome first = recordAndEncode(clock, microphone);
    const qint64 peakKb = statusKb("VmHWM:");
    const double held = double(first.wav.size() - WavFile::HEADER_BYTES) / 2 * sizeof(float) +
                        double(first.wav.size()) + double(first.mp3.size());
    const double memoryRatio = double(peakKb - baselineKb) * 1024 / held;
    std::printf("memory: peak %lld kB over a baseline of %lld kB; held %.0f kB (samples, WAV, MP3)\n",
                peakKb - baselineKb, baselineKb, held / 1024);
    std::printf("memory ratio: %.2f  (goal: at most 1.2)\n", memoryRatio);

    QTemporaryDir dir;
    const QString wavPath = dir.filePath(QStringLiteral("recording.wav"));
    const QString mp3Path = dir.filePath(QStringLiteral("lame.mp3"));
    QFile wavFile(wavPath);
    wavFile.open(QIODevice::WriteOnly);
    wavFile.write(first.wav);
    wavFile.close();

    std::vector<double> ours, theirs;
    qint64 busyGap = first.longestGapMs;
    QByteArray lastMp3 = first.mp3;
    for (int i = 0; i < runs; ++i) {
        const Outcome run = recordAndEncode(clock, microphone);
        ours.push_back(run.stopToCompletionMs);
        busyGap = std::max(busyGap, run.longestGapMs);
        lastMp3 = run.mp3;
        theirs.push_back(lameCommandMs(lame, wavPath, mp3Path));
    }
    QFile lameOut(mp3Path);
    lameOut.open(QIODevice::ReadOnly);
    const QByteArray lameMp3 = lameOut.readAll();
    const double oursMs = median(ours), theirsMs = median(theirs);
    std::printf("runs: %d each\n", runs);
    std::printf("pipeline, stop to completion: median %.1f ms\n", oursMs);
    std::printf("lame command:                 median %.1f ms\n", theirsMs);
    std::printf("ratio (pipeline / lame): %.3f  (goal: at most 1.05)\n", oursMs / theirsMs);
    std::printf("sizes: %lld and %lld bytes, %s\n", qint64(lastMp3.size()), qint64(lameMp3.size()),
                lastMp3 == lameMp3 ? "same bytes" : "DIFFERENT BYTES");
    const qint64 idle = idleGap(oursMs);
    std::printf("longest gap of a 1 ms timer: %lld ms while encoding, %lld ms idle  (goal: at most 16 ms)\n", busyGap,
                idle);
    return lastMp3 == lameMp3 ? 0 : 1;
}

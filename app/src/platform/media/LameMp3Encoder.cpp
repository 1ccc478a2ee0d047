/*
 * Encodes a mono WAV to MP3 with libmp3lame. encode() runs encodeNow() on the thread pool and a
 * QFutureWatcher brings the bytes back as an event. encodeNow() configures the encoder, feeds it
 * the samples in slices, flushes it and then writes the tag over the first frame. A failure at any
 * of the encoding steps gives empty bytes, which `done` receives like a result.
 */
#include "LameMp3Encoder.h"

#include "Microphone.h"
#include "WavFile.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {
// Eight MP3 frames of 1152 samples, so only the last call gets a partial frame.
constexpr qsizetype kSliceSamples = 1152 * 8;

// What libmp3lame asks for as the worst case of one call.
int outputBound(qsizetype samples)
{
    // One second at 44100 Hz gives 44100 + 11025 + 7200 = 62325 bytes.
    return int(samples + samples / 4 + 7200);
}

using LameHandle = std::unique_ptr<lame_global_flags, decltype(&lame_close)>;

LameHandle configured(qsizetype samples)
{
    // The deleter closes the encoder on every return path, early ones included.
    LameHandle lame(lame_init(), &lame_close);
    if (!lame)
        return lame;
    lame_set_num_channels(lame.get(), 1);
    lame_set_in_samplerate(lame.get(), Microphone::SAMPLE_RATE);
    lame_set_num_samples(lame.get(), static_cast<unsigned long>(samples));
    lame_set_mode(lame.get(), MONO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), LameMp3Encoder::KBITS_PER_SECOND);
    lame_set_quality(lame.get(), LameMp3Encoder::QUALITY);
    lame_set_findReplayGain(lame.get(), 0);
    lame_set_bWriteVbrTag(lame.get(), 1);
    // Settings take effect here, so they all have to come before it. A refusal is turned into a
    // null handle, which the caller checks.
    if (lame_init_params(lame.get()) < 0)
        lame.reset();
    return lame;
}
} // namespace

QByteArray LameMp3Encoder::encodeNow(const QByteArray& wav)
{
    const qsizetype count = WavFile::sampleCount(wav);
    // The WAV's own samples where the byte order allows, not a second copy of them.
    std::vector<qint16> swapped;
    // Points into `wav` itself, which therefore has to stay unchanged until the last slice is
    // encoded.
    const auto* pcm = reinterpret_cast<const short*>(wav.constData() + WavFile::HEADER_BYTES);
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) {
        swapped = WavFile::pcm(wav);
        pcm = swapped.data();
    }
    LameHandle lame = configured(count);
    if (!lame)
        return {};
    QByteArray mp3(outputBound(count), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(mp3.data());
    // In slices: the encoder converts each call's whole input to floats first.
    int written = 0;
    for (qsizetype at = 0; at < count; at += kSliceSamples) {
        // 20000 samples go in as 9216, 9216 and 1568.
        const int n = int(std::min(kSliceSamples, count - at));
        // The right channel is null because the input is mono. The size passed is the room left
        // after what earlier slices wrote.
        const int made = lame_encode_buffer(lame.get(), pcm + at, nullptr, n, out + written, int(mp3.size()) - written);
        if (made < 0)
            return {};
        written += made;
    }
    // The encoder holds back samples between calls; without the flush the end of the recording
    // would be lost.
    const int flushed = lame_encode_flush(lame.get(), out + written, int(mp3.size()) - written);
    if (flushed < 0)
        return {};
    mp3.truncate(written + flushed);
    // The Info tag (frame count, sizes, delay) fills the first frame, which the encoder left blank.
    unsigned char tag[2880];
    const size_t tagBytes = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    if (tagBytes > 0 && tagBytes <= size_t(mp3.size()))
        memcpy(mp3.data(), tag, tagBytes);
    return mp3;
}

void LameMp3Encoder::encode(const QByteArray& wav, Lifetime context, Done done)
{
    // A child of the encoder: destroying the encoder destroys the watcher, and the completion with
    // it.
    auto* watcher = new QFutureWatcher<QByteArray>(this);
    connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
    // With an ended context the job still runs, but its result goes nowhere.
    if (context.isAlive()) {
        connect(watcher, &QFutureWatcherBase::finished, context.object(),
                [watcher, done = std::move(done)] { done(watcher->result()); });
    }
    // Set after the connections, so that a job finishing at once is not missed. The job keeps its
    // own QByteArray, sharing the bytes with the caller's.
    watcher->setFuture(QtConcurrent::run(&LameMp3Encoder::encodeNow, wav));
}

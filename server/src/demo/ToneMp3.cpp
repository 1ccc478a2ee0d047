/*
 * Computes a mono tone sample by sample and encodes it to MP3 in memory; an encoder error gives an
 * empty array.
 */
#include "ToneMp3.h"

#include <QList>
#include <QtMath>

#include <lame/lame.h>
#include <memory>

QByteArray ToneMp3::encode(double frequency, double seconds, int sampleRate)
{
    const int count = int(seconds * sampleRate);
    QList<short> pcm(count);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        // A pulsing tone with its fifth, faded in and out so it does not click.
        const double envelope =
            std::min({1.0, t * 20.0, (seconds - t) * 20.0}) * (0.6 + 0.4 * std::sin(2 * M_PI * 2 * t));
        const double wave = 0.7 * std::sin(2 * M_PI * frequency * t) + 0.3 * std::sin(2 * M_PI * frequency * 1.5 * t);
        // The fades last 0.05 seconds at each end. Envelope and wave both stay within -1 to 1, so
        // samples keep within 12000 and fit a short.
        pcm[i] = short(envelope * wave * 12000);
    }

    std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
    lame_set_num_channels(lame.get(), 1);
    lame_set_in_samplerate(lame.get(), sampleRate);
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), 48);
    lame_set_quality(lame.get(), 5);
    if (lame_init_params(lame.get()) < 0)
        return {};

    // Room for LAME's worst case: 2 seconds at 22050 Hz are 44100 samples, so 62325 bytes.
    QByteArray mp3(int(1.25 * count) + 7200, Qt::Uninitialized);
    const int written = lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), count,
                                           reinterpret_cast<unsigned char*>(mp3.data()), int(mp3.size()));
    if (written < 0)
        return {};
    // LAME holds back the last frames until flushed, so they are appended after the bytes already
    // written.
    const int flushed = lame_encode_flush(lame.get(), reinterpret_cast<unsigned char*>(mp3.data()) + written,
                                          int(mp3.size()) - written);
    if (flushed < 0)
        return {};
    mp3.truncate(written + flushed);
    return mp3;
}

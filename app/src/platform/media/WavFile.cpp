/*
 * Converts between float samples and WAV bytes in memory. fromSamples() writes a fixed header
 * followed by little-endian 16-bit samples. Reading goes back through sampleCount(), which checks
 * the header and bounds the length, then pcm() and samples(). The data chunk must start at byte
 * 36, so a WAV with other chunks before it reads as empty.
 */
#include "WavFile.h"

#include "Microphone.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr int kBitsPerSample = 16;
constexpr int kBytesPerSample = kBitsPerSample / 8;

void putU32(char* at, quint32 v)
{
    qToLittleEndian(v, at);
}

void putU16(char* at, quint16 v)
{
    qToLittleEndian(v, at);
}

qint16 toPcm(float sample)
{
    // Cut towards zero, as a plain integer conversion does.
    const float scaled = std::trunc(sample * 32767.0f);
    // Clamping would not bring a NaN into range, so it becomes silence here.
    if (std::isnan(scaled))
        return 0;
    // Clamped while still a float, because converting an out-of-range float to an integer is
    // undefined. A sample of 1.5 scales to 49150 and becomes 32767, while -0.5 gives -16383.
    return qint16(std::clamp(scaled, -32768.0f, 32767.0f));
}

bool hasOwnHeader(const QByteArray& wav)
{
    // The size test comes first, so the fixed offsets read after it lie inside the data.
    return wav.size() >= WavFile::HEADER_BYTES && wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE" &&
           qFromLittleEndian<quint16>(wav.constData() + 20) == 1 &&
           qFromLittleEndian<quint16>(wav.constData() + 22) == 1 &&
           qFromLittleEndian<quint16>(wav.constData() + 34) == kBitsPerSample && wav.mid(36, 4) == "data";
}
} // namespace

QByteArray WavFile::fromSamples(const std::vector<float>& samples)
{
    const auto dataBytes = quint32(samples.size() * kBytesPerSample);
    QByteArray wav(HEADER_BYTES + qsizetype(dataBytes), Qt::Uninitialized);
    char* h = wav.data();
    memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples. 100 samples
    // give 236.
    putU32(h + 4, 36 + dataBytes);
    memcpy(h + 8, "WAVEfmt ", 8);
    putU32(h + 16, 16);
    putU16(h + 20, 1); // PCM
    putU16(h + 22, 1); // mono
    putU32(h + 24, Microphone::SAMPLE_RATE);
    putU32(h + 28, Microphone::SAMPLE_RATE * kBytesPerSample);
    putU16(h + 32, kBytesPerSample);
    putU16(h + 34, kBitsPerSample);
    memcpy(h + 36, "data", 4);
    putU32(h + 40, dataBytes);
    char* out = h + HEADER_BYTES;
    for (float s : samples) {
        qToLittleEndian(toPcm(s), out);
        out += kBytesPerSample;
    }
    return wav;
}

qsizetype WavFile::sampleCount(const QByteArray& wav)
{
    if (!hasOwnHeader(wav))
        return 0;
    const qsizetype declared = qFromLittleEndian<quint32>(wav.constData() + 40);
    // The smaller length wins, so a truncated recording yields what is there: 200 bytes declared
    // but 101 present give 50 samples.
    return std::min(declared, wav.size() - HEADER_BYTES) / kBytesPerSample;
}

std::vector<qint16> WavFile::pcm(const QByteArray& wav)
{
    const qsizetype count = sampleCount(wav);
    std::vector<qint16> out(static_cast<size_t>(count));
    // An empty recording has no sample buffer to convert into (a null data pointer).
    if (count > 0)
        qFromLittleEndian<qint16>(wav.constData() + HEADER_BYTES, count, out.data());
    return out;
}

std::vector<float> WavFile::samples(const QByteArray& wav)
{
    const std::vector<qint16> values = pcm(wav);
    std::vector<float> out;
    out.reserve(values.size());
    // The divisor is 32767, so -32768 lands just below -1.
    for (qint16 v : values)
        out.push_back(float(v) / 32767.0f);
    return out;
}

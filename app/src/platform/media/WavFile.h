#pragma once

#include <QByteArray>

#include <vector>

// Mono 16-bit PCM WAV recordings at the microphone's rate.
namespace WavFile {
constexpr int HEADER_BYTES = 44;

// The samples behind a RIFF/WAVE header; each sample times 32767, cut to a
// whole number and saturated to the 16-bit range (a sample past ±1 clips rather than wrapping round).
[[nodiscard]] QByteArray fromSamples(const std::vector<float>& samples);
// The 16-bit samples after the header of a recording made by fromSamples()
// (a short or foreign header gives none).
[[nodiscard]] std::vector<qint16> pcm(const QByteArray& wav);
// How many samples pcm() would give, without copying them.
[[nodiscard]] qsizetype sampleCount(const QByteArray& wav);
// The samples scaled back to ±1, as a microphone would have delivered them.
[[nodiscard]] std::vector<float> samples(const QByteArray& wav);
} // namespace WavFile

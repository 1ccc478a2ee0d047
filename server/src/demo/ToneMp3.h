#pragma once

#include <QByteArray>

// Demo recordings: a soft chime encoded to MP3 with LAME, made at seeding time.
class ToneMp3 {
public:
    static QByteArray encode(double frequency, double seconds, int sampleRate = 22050);
};

#pragma once

#include <QByteArray>

// Upload bodies for tests: real JPEG and MP3 data, and look-alikes that are not.
class TestMedia {
public:
    static QByteArray jpeg(int width = 64, int height = 48);
    static QByteArray png();
    static QByteArray mp3(double seconds = 1.0);
};

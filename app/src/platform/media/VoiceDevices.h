#pragma once

#include "ServiceSlot.h"

#include <QObject>
#include <QUrl>

class Microphone;
class Mp3Encoder;
class StreamPlayer;
class WavPlayer;

// Makes the voice facilities: the app uses the Qt Multimedia and LAME ones,
// tests doubles. What it makes belongs to `owner`.
class VoiceDevices : public QObject {
    Q_OBJECT
public:
    static VoiceDevices* instance() { return slot.require(); }
    static inline ServiceSlot<VoiceDevices> slot;

    virtual Microphone* createMicrophone(QObject* owner) = 0;
    virtual Mp3Encoder* createMp3Encoder(QObject* owner) = 0;
    // The player starts loading `url` at once.
    virtual StreamPlayer* createStreamPlayer(const QUrl& url, QObject* owner) = 0;
    virtual WavPlayer* createWavPlayer(QObject* owner) = 0;
};

/*
 * Creates the concrete voice objects behind the VoiceDevices interface, passing the caller's owner
 * to each.
 */
#include "QtVoiceDevices.h"

#include "LameMp3Encoder.h"
#include "QtMicrophone.h"
#include "QtStreamPlayer.h"
#include "QtWavPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>

Microphone* QtVoiceDevices::createMicrophone(QObject* owner)
{
    return new QtMicrophone(owner);
}

Mp3Encoder* QtVoiceDevices::createMp3Encoder(QObject* owner)
{
    return new LameMp3Encoder(owner);
}

StreamPlayer* QtVoiceDevices::createStreamPlayer(const QUrl& url, QObject* owner)
{
    return new QtStreamPlayer(url, owner);
}

WavPlayer* QtVoiceDevices::createWavPlayer(QObject* owner)
{
    return new QtWavPlayer(owner);
}

bool QtVoiceDevices::hasAudioOutput()
{
    // The system is asked on each call, so an output plugged in or removed counts from the next
    // play().
    return !QMediaDevices::audioOutputs().isEmpty();
}

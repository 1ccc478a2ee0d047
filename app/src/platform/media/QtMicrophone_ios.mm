#include "QtMicrophone.h"

#import <AVFoundation/AVFoundation.h>

// iOS asks the user the first time, showing the bundle's
// NSMicrophoneUsageDescription: "用于录制发给患者的语音消息和声音专栏". Until they
// agree the app does not record; the press after their answer works.
bool QtMicrophone::hasAccess()
{
    AVAudioSession* session = [AVAudioSession sharedInstance];
    switch (session.recordPermission) {
    case AVAudioSessionRecordPermissionGranted:
        return true;
    case AVAudioSessionRecordPermissionUndetermined:
        [session requestRecordPermission:^(BOOL){
        }];
        return false;
    default:
        return false;
    }
}

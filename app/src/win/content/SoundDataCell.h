#pragma once

#include "PostListCell.h"
#include "media/StreamPlayer.h"

#include <QPointer>
#include <QUrl>

class Frames;

// A row of the sound list: title, praise count, `editSound`, `mShare` and the
// play button `playBt` with its status (`mStatus` in `mBackground`: frame 1
// idle, frame 2 playing). The first play asks the server for the recording's
// address and streams it; later plays replay the held recording. One row
// plays at a time; a row that leaves the list stops its sound.
class SoundDataCell : public PostListCell {
    Q_OBJECT
public:
    static constexpr double PLAY_SIZE = 72;
    static inline const QString PLAYING_TEXT = QStringLiteral("正在播放录音。。");
    static inline const QString ENDED_TEXT = QStringLiteral("录音播放结束！");

    SoundDataCell(qint64 soundId, const QString& soundTitle, const QString& soundAbstract, const QString& soundThumb,
                  const QString& soundSharelink, const QString& soundQRCode, int praiseNum, Node* parent = nullptr);

    [[nodiscard]] Label* soundTitle() const { return titleTxt; }
    [[nodiscard]] TouchArea* editSound() const { return editBn; }

    // Playing covers the time the recording's address is being asked for.
    [[nodiscard]] bool isPlaying() const { return m_playing; }
    // The held recording (null until the first play found its address).
    [[nodiscard]] StreamPlayer* recording() const { return m_recording; }
    // Back to idle: the sound stops; an address still on its way plays nothing when it comes.
    void stopPlaying();

    // Made when the row is built (null before).
    Node* mBackground = nullptr;
    Frames* mStatus = nullptr;
    TouchArea* playBt = nullptr;
    // Why the last play was not heard (PlaybackTexts), on the praise line; empty once it plays again.
    Label* failureTxt = nullptr;

protected:
    double textX() const override;
    void buildExtras() override;
    void onRemoved() override;

private:
    void togglePlay();
    void startPlaying();
    void askForRecording();
    void recordingFound(const QUrl& link);
    void playRecording();
    void ended();
    void failed(PlaybackFailure why);
    void showFailure(const QString& text);
    void showStatus(int frame);

    bool m_playing = false;
    bool m_asking = false;
    QPointer<StreamPlayer> m_recording;

    // The row whose sound plays now, if any.
};

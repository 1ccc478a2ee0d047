#pragma once

#include "display/Node.h"
#include "media/PlaybackFailure.h"
#include "static/net/ColumnEndpoints.h"
#include "time/Subscription.h"
#include "time/Timer.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class Draft;
class FrameButton;
class Label;
class StreamPlayer;
class TextEntry;
class TitleField;
class TouchArea;
class VoiceRecorder;
class WavPlayer;

// The form of a sound post, shared by the release window and the editor:
// the title, recording on a one-second counter up to MAX_SEC, listening to
// the recording (or, in the editor, to the post's stored one), the upload
// that yields the recording's address, and the save button. Recording and
// listening exclude each other; encoding and uploads run beside both. What
// saving and the other buttons of the bottom row do is the window's.
//
// Leaving the display tree stops the recorder, both players and every
// timer, so nothing of a closed window keeps the microphone or plays on.
class SoundForm : public Node {
    Q_OBJECT
public:
    // What the tip line says when a recording reaches MAX_SEC.
    enum class LimitTip { Processing, Unchanged };

    static constexpr int MAX_SEC = 60;
    static constexpr qint64 TICK_MS = 1000;
    static constexpr qint64 TIP_MS = 2000;
    // The remaining seconds show from this many on.
    static constexpr int COUNTDOWN_SEC = 10;
    static constexpr double WIDTH = 640;

    static inline const QString BusyListening = QStringLiteral("试听中不能录音");
    static inline const QString BusyRecording = QStringLiteral("录音中不能试听");
    static inline const QString NothingToListen = QStringLiteral("请先进行录音");
    static inline const QString SubmitWhileRecording = QStringLiteral("正在录音中，不能提交");
    static inline const QString SubmitWhileListening = QStringLiteral("正在试听中，不能提交");
    static inline const QString NoRecording = QStringLiteral("您还没有录音");
    static inline const QString SubmitWhileEncoding = QStringLiteral("录音正在处理中，请稍后提交");
    static inline const QString NoTitle = QStringLiteral("请输入标题");
    static inline const QString ProcessingTip = QStringLiteral("正在处理...");
    static inline const QString ProcessedTip = QStringLiteral("处理完成");
    static inline const QString ListenEndedTip = QStringLiteral("结束试听");
    static inline const QString UploadedTip = QStringLiteral("上传成功");
    static inline const QString UploadFailedTip = QStringLiteral("上传失败");

    // A button of the bottom row besides saveBn, which comes last.
    struct RowButton {
        QString caption;
        std::function<void()> onTap;
    };

    // `heading` tops the card; `limitTip` is the window's tip at the limit;
    // `row` are the window's buttons left of saveBn, sharing the row's width.
    // Without a row the card ends above it and has no saveBn: the window's
    // own bar saves by submit().
    SoundForm(const QString& heading, LimitTip limitTip, const std::optional<QList<RowButton>>& row,
              Node* parent = nullptr);

    // The window's button `i` of the bottom row, in the order given.
    [[nodiscard]] TouchArea* rowButton(int i) const { return m_rowButtons.value(i); }

    // Opens the post's stored recording for streaming, without playing it:
    // Listen plays it while this form holds no recording of its own. An
    // empty address opens nothing.
    void openPostRecording(const QUrl& url);
    [[nodiscard]] bool hasPostRecording() const { return m_stream != nullptr; }

    // The address the post is to carry: set by the newest successful upload,
    // or by the editor from the loaded post.
    [[nodiscard]] const QString& myVoiceUrl() const { return m_voiceUrl; }

    [[nodiscard]] QString title() const;
    // The post as saving sends it: the title and myVoiceUrl as its link.
    [[nodiscard]] ColumnEndpoints::ArticleFields article() const;
    // Keeps the title and the uploaded recording's address in `draft`,
    // showing what it kept (a kept recording is the one Listen plays).
    void keepDraft(Draft* draft);
    // A loaded post (keepDraft() first): its title goes into the field unless
    // the doctor's is there, its recording is the one to save and to listen
    // to unless the doctor uploaded one.
    void offerPost(const QString& title, const QString& voiceUrl);

    [[nodiscard]] bool isRecord() const { return m_isRecord; }
    [[nodiscard]] bool isListen() const { return m_playing != Playing::None; }
    // Whole seconds of the held recording.
    [[nodiscard]] int recordduration() const;

    // Switches the bottom row off while the window's request is under way, on again after.
    void setButtonsActive(bool active);

    // Runs on a tap of saveBn once the title and a recording's address are there.
    std::function<void()> onSave;
    // What a tap of saveBn does: the checks (each failing one says why), then onSave.
    void submit();

    TitleField* mTitle = nullptr;
    TextEntry* titleTxt = nullptr;
    FrameButton* mRecord = nullptr;
    Node* mRecordStatus = nullptr;
    FrameButton* mListen = nullptr;
    Node* mListenStatus = nullptr;
    TouchArea* mSubmit = nullptr;
    Node* mDoing = nullptr;
    Node* mUpload = nullptr;
    Label* txtNotice = nullptr;
    Label* txtRecordTime = nullptr;
    Label* txtTips = nullptr;
    TouchArea* saveBn = nullptr;

protected:
    void onRemoved() override;

private:
    enum class Playing { None, Wav, Stream };

    void buildLayout(const QString& heading, double height);
    // Without a heading: the card starts at the title field.
    void dropHeadingSpace();
    void buildRecordButton(double y);
    void buildListenAndSubmit(double y);
    Node* buildBadge(const QString& text, double x, double y);
    void buildButtonRow(const QList<RowButton>& row, double y);

    void onRecordClick();
    void startRecording();
    void stopRecording();
    void onRecordTimer();
    void onRecordTimerComplete();
    void mp3EncodeComplete();
    void setRecordLook(bool recording);

    void onListenClick();
    void listenTo(Playing what);
    void onListenTimer();
    void onListenAutoComplete();
    void onPostRecordingEnded();
    // What was listened to cannot be heard: Listen stops and says why.
    void listenFailed(Playing what, PlaybackFailure why);
    void stopListening();
    void setListenLook(bool listening);

    void onSubmitClick();
    void onLoaderComplete(quint64 upload, bool stored, const QString& url);

    // Writes `text` into txtTips and empties the line TIP_MS later, whatever it shows then.
    void showPassingTip(const QString& text);
    [[nodiscard]] int elapsedSeconds() const;
    [[nodiscard]] static QString twoDigits(int seconds);

    LimitTip m_limitTip;
    VoiceRecorder* m_recorder = nullptr;
    WavPlayer* m_wavPlayer = nullptr;
    StreamPlayer* m_stream = nullptr;
    Timer m_recordTimer;
    Timer m_listenTimer;
    int m_listenTicks = 0; // ticks until a WAV playback is cut; 0: open-ended
    std::vector<Subscription> m_tipClears;
    bool m_isRecord = false;
    Playing m_playing = Playing::None;
    qint64 voiceTimer = 0;
    QString m_voiceUrl;
    quint64 m_newestUpload = 0;
    QList<TouchArea*> m_rowButtons;
    QPointer<Draft> m_draft;
};

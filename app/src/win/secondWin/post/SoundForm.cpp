#include "SoundForm.h"

#include "PostDraftKeys.h"
#include "display/Frames.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/TextEntry.h"
#include "media/StreamPlayer.h"
#include "media/VoiceDevices.h"
#include "media/WavPlayer.h"
#include "static/CommonInfoBall.h"
#include "static/input/Draft.h"
#include "static/media/PlaybackTexts.h"
#include "static/media/VoiceRecorder.h"
#include "static/net/ColumnEndpoints.h"
#include "static/theme/Theme.h"
#include "static/widgets/FrameButton.h"
#include "static/widgets/TextButton.h"
#include "static/widgets/TitleField.h"
#include "time/Scheduler.h"

#include <QQuickItem>

#include <algorithm>

namespace {
constexpr double M = Theme::Margin;
constexpr double TITLE_Y = 100;
constexpr double NOTICE_Y = TITLE_Y + TitleField::HEIGHT + 28;
constexpr double RECORD_Y = NOTICE_Y + 60;
constexpr double RECORD_D = 180;
constexpr double RING = 16; // the recording ring's distance from the button
constexpr double TIME_Y = RECORD_Y + RECORD_D + 34;
constexpr double LISTEN_Y = TIME_Y + 62;
constexpr double PAIR_W = (SoundForm::WIDTH - 3 * M) / 2;
constexpr double PAIR_H = 88;
constexpr double BADGE_Y = LISTEN_Y + PAIR_H + 20;
constexpr double BADGE_H = 44;
constexpr double TIPS_Y = BADGE_Y + BADGE_H + 22;
constexpr double ROW_Y = TIPS_Y + 64;
constexpr double ROW_H = 96;
constexpr double HEIGHT = ROW_Y + ROW_H + M;

Label* centred(const QString& text, double fontSize, const QColor& color, double y, Node* parent)
{
    auto* label = new Label(text, fontSize, color, parent);
    label->setAlign(Label::Align::Center);
    label->setWrapWidth(SoundForm::WIDTH - 2 * M);
    label->setPos(M, y);
    return label;
}

Rect* disc(double d, const QColor& color, Node* parent)
{
    auto* r = new Rect(d, d, color, parent);
    r->setRadius(d / 2);
    return r;
}

// The microphone drawn on the idle record button: cradle, capsule, stand.
Node* microphoneLook(double d)
{
    auto* look = new Node();
    disc(d, Theme::Brand, look);
    auto* cradle = new Rect(64, 44, Qt::transparent, look);
    cradle->setBorder(6, Theme::TextOnBrand);
    cradle->setRadius(22);
    cradle->setPos((d - 64) / 2, d / 2 - 12);
    auto* opening = new Rect(76, 24, Theme::Brand, look); // opens the cradle at the top
    opening->setPos((d - 76) / 2, d / 2 - 14);
    auto* capsule = new Rect(40, 66, Theme::TextOnBrand, look);
    capsule->setRadius(20);
    capsule->setPos((d - 40) / 2, d / 2 - 52);
    auto* stem = new Rect(6, 22, Theme::TextOnBrand, look);
    stem->setPos((d - 6) / 2, d / 2 + 30);
    auto* base = new Rect(44, 6, Theme::TextOnBrand, look);
    base->setPos((d - 44) / 2, d / 2 + 50);
    return look;
}

Node* stopLook(double d)
{
    auto* look = new Node();
    disc(d, Theme::Danger, look);
    auto* square = new Rect(60, 60, Theme::TextOnBrand, look);
    square->setRadius(8);
    square->setPos((d - 60) / 2, (d - 60) / 2);
    return look;
}

Node* pillLook(const QString& text, const QColor& fill, const QColor& color)
{
    auto* look = new Node();
    auto* face = new Rect(PAIR_W, PAIR_H, fill, look);
    face->setRadius(PAIR_H / 2);
    auto* caption = new Label(text, Theme::FontBody, color, look);
    caption->setPos((PAIR_W - caption->textWidth()) / 2, (PAIR_H - caption->textHeight()) / 2);
    return look;
}
} // namespace

SoundForm::SoundForm(const QString& heading, LimitTip limitTip, const std::optional<QList<RowButton>>& row,
                     Node* parent)
    : Node(parent), m_limitTip(limitTip), m_recorder(new VoiceRecorder(lifetime(), this)),
      m_recordTimer(lifetime(), TICK_MS, MAX_SEC), m_listenTimer(lifetime(), TICK_MS)
{
    buildLayout(heading, row ? HEIGHT : ROW_Y);
    if (row)
        buildButtonRow(*row, ROW_Y);
    if (heading.isEmpty())
        dropHeadingSpace();
    m_recorder->onAccepted = [this] { mDoing->setAlpha(1); };
    m_recorder->onHeldEncoded = [this] { mp3EncodeComplete(); };
    m_recordTimer.onTick = [this] { onRecordTimer(); };
    m_recordTimer.onComplete = [this] { onRecordTimerComplete(); };
    m_listenTimer.onTick = [this] { onListenTimer(); };
}

void SoundForm::dropHeadingSpace()
{
    // The heading's line and the margin under it; the card keeps its margin above the title.
    const double space = TITLE_Y - M;
    const QList<Node*> parts = children();
    auto* face = qobject_cast<Rect*>(parts.first());
    face->setSize(WIDTH, face->rectHeight() - space);
    for (Node* part : parts.mid(1))
        part->setY(part->y() - space);
}

void SoundForm::buildLayout(const QString& heading, double height)
{
    auto* face = new Rect(WIDTH, height, Theme::Card, this);
    face->setRadius(Theme::Radius);
    auto* headingTxt = centred(heading, Theme::FontTitle, Theme::Text, M, this);
    headingTxt->setBold(true);
    mTitle = new TitleField(WIDTH - 2 * M, NoTitle, this);
    mTitle->setPos(M, TITLE_Y);
    titleTxt = mTitle->titleTxt;
    txtNotice = centred(QStringLiteral("每次录音时长不能超过") + QString::number(MAX_SEC) + QStringLiteral("秒"),
                        Theme::FontSmall, Theme::TextMuted, NOTICE_Y, this);
    buildRecordButton(RECORD_Y);
    txtRecordTime = centred(QStringLiteral("录音时间： 00 秒"), Theme::FontBody, Theme::Text, TIME_Y, this);
    buildListenAndSubmit(LISTEN_Y);
    mDoing = buildBadge(QStringLiteral("录音处理中…"), M, BADGE_Y);
    mUpload = buildBadge(QStringLiteral("正在上传…"), 2 * M + PAIR_W, BADGE_Y);
    txtTips = centred(QString(), Theme::FontSmall, Theme::Accent, TIPS_Y, this);
}

void SoundForm::buildRecordButton(double y)
{
    const double x = (WIDTH - RECORD_D) / 2;
    mRecordStatus = disc(RECORD_D + 2 * RING, Qt::transparent, this);
    static_cast<Rect*>(mRecordStatus)->setBorder(6, Theme::Danger);
    mRecordStatus->setPos(x - RING, y - RING);
    mRecordStatus->setAlpha(0);
    mRecord = new FrameButton(
        RECORD_D, RECORD_D, [this] { onRecordClick(); }, this);
    mRecord->setPos(x, y);
    mRecord->mIcon->addFrame(microphoneLook(RECORD_D));
    mRecord->mIcon->addFrame(stopLook(RECORD_D));
}

void SoundForm::buildListenAndSubmit(double y)
{
    auto* listenRing = new Rect(PAIR_W + 12, PAIR_H + 12, Qt::transparent, this);
    listenRing->setRadius((PAIR_H + 12) / 2);
    listenRing->setBorder(4, Theme::Brand);
    listenRing->setPos(M - 6, y - 6);
    listenRing->setAlpha(0);
    mListenStatus = listenRing;
    mListen = new FrameButton(
        PAIR_W, PAIR_H, [this] { onListenClick(); }, this);
    mListen->setPos(M, y);
    mListen->mIcon->addFrame(pillLook(QStringLiteral("▶  试听"), Theme::Line, Theme::Text));
    mListen->mIcon->addFrame(pillLook(QStringLiteral("■  停止试听"), Theme::BrandLight, Theme::Brand));
    mSubmit = TextButton::make(this, QStringLiteral("上传录音"),
                               {PAIR_W, PAIR_H, Theme::BrandLight, Theme::Brand, Theme::FontBody, PAIR_H / 2},
                               [this] { onSubmitClick(); });
    mSubmit->setPos(2 * M + PAIR_W, y);
}

Node* SoundForm::buildBadge(const QString& text, double x, double y)
{
    auto* badge = new Node(this);
    auto* face = new Rect(PAIR_W, BADGE_H, Theme::Page, badge);
    face->setRadius(BADGE_H / 2);
    auto* caption = new Label(text, Theme::FontTiny, Theme::Accent, badge);
    caption->setPos((PAIR_W - caption->textWidth()) / 2, (BADGE_H - caption->textHeight()) / 2);
    badge->setPos(x, y);
    badge->setAlpha(0);
    return badge;
}

void SoundForm::buildButtonRow(const QList<RowButton>& row, double y)
{
    const int count = int(row.size()) + 1;
    const double gap = M / 1.5;
    const double w = (WIDTH - 2 * M - (count - 1) * gap) / count;
    double x = M;
    for (const RowButton& b : row) {
        TouchArea* button = TextButton::make(this, b.caption,
                                             {w, ROW_H, Theme::Line, Theme::Text, Theme::FontBody, ROW_H / 2}, b.onTap);
        button->setPos(x, y);
        m_rowButtons.append(button);
        x += w + gap;
    }
    saveBn = TextButton::make(this, QStringLiteral("保存"),
                              {w, ROW_H, Theme::Brand, Theme::TextOnBrand, Theme::FontBody, ROW_H / 2},
                              [this] { submit(); });
    saveBn->setPos(x, y);
}

QString SoundForm::title() const
{
    return mTitle->text();
}

ColumnEndpoints::ArticleFields SoundForm::article() const
{
    ColumnEndpoints::ArticleFields post;
    post.kind = ColumnEndpoints::PostKind::Sound;
    post.title = title();
    post.link = m_voiceUrl;
    return post;
}

void SoundForm::keepDraft(Draft* draft)
{
    m_draft = draft;
    draft->bind(PostDraftKeys::Title, titleTxt);
    draft->bindValue(PostDraftKeys::Link, m_voiceUrl, [this](const QJsonValue& kept) {
        m_voiceUrl = kept.toString();
        openPostRecording(QUrl(m_voiceUrl));
    });
}

void SoundForm::offerPost(const QString& title, const QString& voiceUrl)
{
    m_draft->offer(PostDraftKeys::Title, titleTxt, title);
    openPostRecording(QUrl(voiceUrl));
    if (m_draft->offerValue(PostDraftKeys::Link, voiceUrl))
        m_voiceUrl = voiceUrl;
}

int SoundForm::recordduration() const
{
    return m_recorder ? m_recorder->recordduration() : 0;
}

void SoundForm::setButtonsActive(bool active)
{
    for (TouchArea* button : std::as_const(m_rowButtons))
        button->setActive(active);
    if (saveBn)
        saveBn->setActive(active);
}

void SoundForm::openPostRecording(const QUrl& url)
{
    if (url.isEmpty() || m_stream)
        return;
    m_stream = VoiceDevices::instance()->createStreamPlayer(url, this);
    connect(m_stream, &StreamPlayer::ended, lifetime().object(), [this] { onPostRecordingEnded(); });
    connect(m_stream, &StreamPlayer::failed, lifetime().object(),
            [this](PlaybackFailure why) { listenFailed(Playing::Stream, why); });
}

// Recording.

void SoundForm::onRecordClick()
{
    txtTips->setText(QString());
    if (isListen())
        CommonInfoBall::show(BusyListening);
    else if (m_isRecord)
        stopRecording();
    else
        startRecording();
}

void SoundForm::startRecording()
{
    if (!m_recorder || !m_recorder->start())
        return; // no microphone: the recorder said so, the form stays idle
    setRecordLook(true);
    voiceTimer = Scheduler::instance()->now();
    m_recordTimer.reset();
    m_recordTimer.start();
    txtRecordTime->setText(QStringLiteral("录音时间： 00 秒"));
}

void SoundForm::stopRecording()
{
    setRecordLook(false);
    if (!m_recorder || !m_recorder->isRecording())
        return;
    m_recordTimer.stop();
    // Keeps a recording of more than a second and starts its encoding; else "录音时间太短了".
    m_recorder->stop();
}

void SoundForm::onRecordTimer()
{
    const int s = elapsedSeconds();
    if (s > MAX_SEC)
        return;
    txtRecordTime->setText(QStringLiteral("录音时间： ") + twoDigits(s) + QStringLiteral(" 秒"));
    const int left = MAX_SEC - s;
    if (left >= 0 && left <= COUNTDOWN_SEC)
        txtTips->setText(QStringLiteral("录音时间还剩下") + QString::number(left) + QStringLiteral("秒"));
}

void SoundForm::onRecordTimerComplete()
{
    setRecordLook(false);
    if (!m_recorder)
        return;
    // The recorder's own limit may have ended the capture a moment before.
    m_recorder->stopAtLimit();
    if (m_limitTip == LimitTip::Processing)
        txtTips->setText(ProcessingTip);
}

void SoundForm::mp3EncodeComplete()
{
    mDoing->setAlpha(0);
    showPassingTip(ProcessedTip);
}

void SoundForm::setRecordLook(bool recording)
{
    m_isRecord = recording;
    mRecord->mIcon->gotoFrame(recording ? 2 : 1);
    mRecordStatus->setAlpha(recording ? 1 : 0);
}

// Listening.

void SoundForm::onListenClick()
{
    if (m_isRecord)
        CommonInfoBall::show(BusyRecording);
    else if (isListen())
        stopListening();
    else if (m_recorder && m_recorder->hasRecording())
        listenTo(Playing::Wav);
    else if (m_stream)
        listenTo(Playing::Stream);
    else
        CommonInfoBall::show(NothingToListen);
}

void SoundForm::listenTo(Playing what)
{
    if (what == Playing::Wav) {
        if (!m_wavPlayer) {
            m_wavPlayer = VoiceDevices::instance()->createWavPlayer(this);
            connect(m_wavPlayer, &WavPlayer::failed, lifetime().object(),
                    [this](PlaybackFailure why) { listenFailed(Playing::Wav, why); });
        }
        m_wavPlayer->play(m_recorder->wav());
        // Playback is cut after the recording's whole seconds.
        m_listenTicks = std::max(1, m_recorder->recordduration());
    } else {
        m_stream->play();
        m_listenTicks = 0;
    }
    voiceTimer = Scheduler::instance()->now();
    txtRecordTime->setText(QStringLiteral("播放时间： 00 秒"));
    m_listenTimer.reset();
    m_listenTimer.start();
    m_playing = what;
    setListenLook(true);
}

void SoundForm::onListenTimer()
{
    txtRecordTime->setText(QStringLiteral("播放时间： ") + twoDigits(elapsedSeconds()) + QStringLiteral(" 秒"));
    if (m_listenTicks > 0 && m_listenTimer.currentCount() >= m_listenTicks)
        onListenAutoComplete();
}

void SoundForm::onListenAutoComplete()
{
    stopListening();
    showPassingTip(ListenEndedTip);
}

void SoundForm::listenFailed(Playing what, PlaybackFailure why)
{
    if (m_playing != what)
        return;
    stopListening();
    txtRecordTime->setText(QStringLiteral("播放时间： 00 秒"));
    CommonInfoBall::show(PlaybackTexts::of(why));
}

void SoundForm::onPostRecordingEnded()
{
    if (m_playing != Playing::Stream)
        return;
    stopListening();
    txtRecordTime->setText(QStringLiteral("播放时间： 00 秒"));
}

void SoundForm::stopListening()
{
    if (m_wavPlayer)
        m_wavPlayer->stop();
    if (m_stream)
        m_stream->stop();
    m_listenTimer.stop();
    m_playing = Playing::None;
    setListenLook(false);
}

void SoundForm::setListenLook(bool listening)
{
    mListen->mIcon->gotoFrame(listening ? 2 : 1);
    mListenStatus->setAlpha(listening ? 1 : 0);
}

// Upload and save.

void SoundForm::onSubmitClick()
{
    if (m_isRecord) {
        CommonInfoBall::show(SubmitWhileRecording);
        return;
    }
    if (isListen()) {
        CommonInfoBall::show(SubmitWhileListening);
        return;
    }
    if (!m_recorder || !m_recorder->hasRecording()) {
        CommonInfoBall::show(NoRecording);
        return;
    }
    // Until its encoding completes the MP3 is cut short: it would be stored as if whole.
    if (!m_recorder->isEncoded()) {
        CommonInfoBall::show(SubmitWhileEncoding);
        return;
    }
    if (!VoiceRecorder::checkUploadSize(m_recorder->mp3()))
        return;
    const quint64 upload = ++m_newestUpload;
    mUpload->setAlpha(1);
    ColumnEndpoints::uploadVoice(
        m_recorder->mp3(), lifetime(),
        [this, upload](const ColumnReplies::StoredVoice& voice) { onLoaderComplete(upload, voice.stored, voice.url); });
}

void SoundForm::onLoaderComplete(quint64 upload, bool stored, const QString& url)
{
    // An earlier upload answering late must not replace the newer one's address.
    if (upload != m_newestUpload)
        return;
    mUpload->setAlpha(0);
    if (stored && !url.isEmpty()) {
        m_voiceUrl = url;
        if (m_draft)
            m_draft->set(PostDraftKeys::Link, url);
        showPassingTip(UploadedTip);
    } else {
        showPassingTip(UploadFailedTip);
    }
}

void SoundForm::submit()
{
    if (title().isEmpty()) {
        CommonInfoBall::show(NoTitle);
        return;
    }
    if (m_voiceUrl.isEmpty() && !m_stream) {
        CommonInfoBall::show(NoRecording);
        return;
    }
    if (onSave)
        onSave();
}

// Tips and times.

void SoundForm::showPassingTip(const QString& text)
{
    txtTips->setText(text);
    std::erase_if(m_tipClears, [](const Subscription& s) { return !s.isActive(); });
    m_tipClears.push_back(
        Scheduler::instance()->callLater(TIP_MS, lifetime(), [this] { txtTips->setText(QString()); }));
}

int SoundForm::elapsedSeconds() const
{
    return int((Scheduler::instance()->now() - voiceTimer) / 1000);
}

QString SoundForm::twoDigits(int seconds)
{
    return seconds < 10 ? QStringLiteral("0") + QString::number(seconds) : QString::number(seconds);
}

void SoundForm::onRemoved()
{
    m_recordTimer.stop();
    m_listenTimer.stop();
    m_tipClears.clear();
    if (m_wavPlayer)
        m_wavPlayer->stop();
    if (m_stream)
        m_stream->stop();
    // Its microphone and encoder go with it: the capture ends unkept and no encoding reports.
    delete m_recorder;
    m_recorder = nullptr;
    m_isRecord = false;
    m_playing = Playing::None;
}

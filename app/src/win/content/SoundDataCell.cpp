/*
 * Turns a post row into a small player: a tap toggles it, the first play fetches the recording's
 * address, and the stream player made from that is kept for later plays. m_playing says whether
 * the row should sound, m_asking whether a request is under way. The two are independent: stopping
 * does not cancel a request, and its reply then checks m_playing before making a sound.
 * startPlaying() claims OnePlayback, and both stopPlaying() and removal give it up.
 */
#include "SoundDataCell.h"

#include "display/Accessibility.h"
#include "display/Frames.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "media/StreamPlayer.h"
#include "media/VoiceDevices.h"
#include "static/CommonInfoBall.h"
#include "static/input/TapTest.h"
#include "static/media/OnePlayback.h"
#include "static/media/PlaybackTexts.h"
#include "static/net/ColumnEndpoints.h"
#include "static/theme/Theme.h"

namespace {
constexpr int IDLE_FRAME = 1, PLAYING_FRAME = 2;
constexpr double ICON_SIZE = 40;
constexpr double TEXT_GAP = 24;

// One look of the play button: a disc with its icon.
Node* statusLook(const QColor& disc, const char* icon)
{
    auto* look = new Node();
    auto* circle = new Rect(SoundDataCell::PLAY_SIZE, SoundDataCell::PLAY_SIZE, disc, look);
    circle->setRadius(SoundDataCell::PLAY_SIZE / 2);
    auto* picture =
        new Picture(QUrl(QStringLiteral("qrc:/icons/%1.svg").arg(QLatin1String(icon))), ICON_SIZE, ICON_SIZE, look);
    picture->setPos((SoundDataCell::PLAY_SIZE - ICON_SIZE) / 2, (SoundDataCell::PLAY_SIZE - ICON_SIZE) / 2);
    return look;
}

// Only a web address is streamed; anything else in a reply plays nothing.
bool isStreamable(const QUrl& link)
{
    // QUrl keeps the scheme in lower case, so exact comparison is enough. The host test turns down
    // addresses such as "https:/x", which have a scheme but no server.
    return link.isValid() && !link.host().isEmpty() &&
           (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https"));
}

} // namespace

SoundDataCell::SoundDataCell(qint64 soundId, const QString& soundTitle, const QString& soundAbstract,
                             const QString& soundThumb, const QString& soundSharelink, const QString& soundQRCode,
                             int praiseNum, Node* parent)
    : PostListCell(ColumnDataList::Kind::Sound, soundId, soundTitle, soundAbstract, soundThumb, soundSharelink,
                   soundQRCode, praiseNum, parent)
{
}

double SoundDataCell::textX() const
{
    return Theme::Margin + PLAY_SIZE + TEXT_GAP;
}

void SoundDataCell::buildExtras()
{
    mBackground = new Node(this);
    mBackground->setPos(Theme::Margin, (HEIGHT - PLAY_SIZE) / 2);
    mStatus = new Frames(mBackground);
    mStatus->addFrame(statusLook(Theme::BrandLight, "column-play"));
    mStatus->addFrame(statusLook(Theme::Brand, "column-stop"));
    showStatus(m_playing ? PLAYING_FRAME : IDLE_FRAME);

    failureTxt = new Label(QString(), Theme::FontSmall, Theme::Danger, this);

    // Covers the full row height and ends halfway into the gap before the text, so the target is
    // larger than the disc: 12 past its right edge.
    playBt = new TouchArea(textX() - TEXT_GAP / 2, HEIGHT, this);
    // Given as a function, so the name follows m_playing instead of freezing at its value when the
    // row is built.
    Accessibility::setName(playBt, [this] { return m_playing ? QStringLiteral("停止") : QStringLiteral("播放"); });
    new TapTest(playBt, [this] { togglePlay(); });
}

void SoundDataCell::togglePlay()
{
    if (m_playing)
        stopPlaying();
    else
        startPlaying();
}

void SoundDataCell::startPlaying()
{
    // The callback lets OnePlayback stop this row when another playback begins.
    OnePlayback::begin(this, [this] { stopPlaying(); });
    m_playing = true;
    showStatus(PLAYING_FRAME);
    showFailure(QString());
    if (m_recording)
        playRecording();
    else
        askForRecording();
}

void SoundDataCell::stopPlaying()
{
    // Cleared before stop(), so that an ended or failed signal arriving from here on meets the
    // guards in ended() and failed() and is ignored.
    m_playing = false;
    showStatus(IDLE_FRAME);
    if (m_recording)
        m_recording->stop();
    OnePlayback::end(this);
}

void SoundDataCell::askForRecording()
{
    // A tap while the address is still on its way waits for that reply.
    if (m_asking)
        return;
    m_asking = true;
    ColumnEndpoints::articleDetails(
        postId(), lifetime(),
        [this](const ColumnReplies::PostDetails& post) {
            // Reset on success and on failure alike; left set, it would make askForRecording()
            // return early for good.
            m_asking = false;
            recordingFound(QUrl(post.link));
        },
        [this] {
            m_asking = false;
            stopPlaying();
        });
}

void SoundDataCell::recordingFound(const QUrl& link)
{
    VoiceDevices* devices = VoiceDevices::instance();
    // Leaving here keeps m_recording null, so the next tap asks for the address again.
    if (!isStreamable(link) || !devices) {
        stopPlaying();
        return;
    }
    m_recording = devices->createStreamPlayer(link, this);
    // The lifetime object is the connection's context, so the handlers are disconnected when it is
    // destroyed.
    connect(m_recording, &StreamPlayer::ended, lifetime().object(), [this] { ended(); });
    connect(m_recording, &StreamPlayer::failed, lifetime().object(), [this](PlaybackFailure why) { failed(why); });
    // Stopped while the address was on its way: the recording is held for the next tap, nothing plays.
    if (!m_playing)
        return;
    // Shown only by the play that fetched the address; replays from startPlaying() go straight to
    // playRecording().
    CommonInfoBall::show(PLAYING_TEXT);
    playRecording();
}

void SoundDataCell::playRecording()
{
    // Needs a held recording; both callers make sure of one first.
    m_recording->play();
}

void SoundDataCell::ended()
{
    if (!m_playing)
        return;
    CommonInfoBall::show(ENDED_TEXT);
    stopPlaying();
}

void SoundDataCell::failed(PlaybackFailure why)
{
    if (!m_playing)
        return;
    // In the row itself: the toast may still be saying that it plays.
    showFailure(PlaybackTexts::of(why));
    // Leaves the failure text standing; the next startPlaying() clears it.
    stopPlaying();
}

void SoundDataCell::showFailure(const QString& text)
{
    if (!failureTxt)
        return;
    failureTxt->setText(text);
    // After the praise count, which the row lays out after its extras.
    if (praiseNum)
        failureTxt->setPos(praiseNum->x() + praiseNum->textWidth() + TEXT_GAP, praiseNum->y());
}

void SoundDataCell::showStatus(int frame)
{
    if (mStatus)
        mStatus->gotoFrame(frame);
}

void SoundDataCell::onRemoved()
{
    if (m_recording) {
        m_recording->stop();
        // Deleted at once instead of waiting for the row's own destruction; the QPointer then
        // reads null, and so does recording().
        delete m_recording;
    }
    m_playing = false;
    // Gives up the claim, whose callback captures this row.
    OnePlayback::end(this);
    if (playBt) {
        playBt->onPress = {};
        playBt->setActive(false);
    }
    PostListCell::onRemoved();
}

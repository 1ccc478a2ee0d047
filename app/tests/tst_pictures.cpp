/*
 * Checks the way of a picture through the application: chosen in the camera or gallery window,
 * fitted and encoded as JPEG, uploaded, then shown as a thumbnail and in the paging viewer. The
 * upload cases run against a data server process with a signed-in demo doctor, while the chooser
 * cases answer through a fake picker and the pictures on show come from scripted HTTP servers.
 * These are set up once in initTestCase() and shared, so cleanup() has to empty the stage, the
 * open picker and the server's journal between cases. Press lengths and animations run on the
 * fixture's own clock, which the cases advance by hand.
 */
#include "AppFixture.h"
#include "DataServerProcess.h"
#include "FakeMediaPicker.h"
#include "NodeProbes.h"
#include "ScriptedHttpServer.h"
#include "ServerReplies.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/TouchArea.h"
#include "loading/LoadingInfoMC.h"
#include "main/BackKeyRules.h"
#include "main/item/PictureShowWin.h"
#include "main/item/QuestionPictureItem.h"
#include "media/QtMediaPicker.h"
#include "static/AlertWin.h"
#include "static/CameraWin.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/net/ColumnEndpoints.h"
#include "static/net/ConsultEndpoints.h"
#include "static/net/Endpoints.h"
#include "static/net/PictureUpload.h"
#include "win/ConfirmWin.h"
#include "win/thirdWin/ThirdLayerWin.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QNetworkReply>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

#include <optional>

using Source = MediaPicker::Source;
using Outcome = MediaPicker::Outcome;
// Lets these enums travel through the QTest data columns and be read back by QFETCH.
Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(PictureUpload::DecodeFailure)

namespace {

// Red on the left half, blue on the right: where the colours land shows a turn.
QImage halves(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    // The right half takes what the left leaves, so odd widths are filled too: a width of 1001
    // gives 500 red and 501 blue columns. Format_RGB32 starts uninitialised, so a gap would hold
    // random pixels.
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), Qt::blue);
    return image;
}

// The picture is encoded in memory. The quality is given to both formats in use here, but it is
// the JPEG cases that depend on it being high, as their colours are checked after a second
// encoding.
QByteArray encode(const QImage& image, const char* format, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// An EXIF block (little-endian TIFF) holding only the orientation tag.
QByteArray exifOrientation(quint16 orientation)
{
    // The length is given because the header holds zero bytes, where a plain C string would end.
    // It is the byte order mark, the number 42 and the offset 8, which is where the directory
    // starts.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    // Little-endian as announced by "II": the low byte goes first, and add32 likewise writes its
    // low half first.
    auto add16 = [&tiff](quint16 v) { tiff.append(char(v & 0xff)).append(char(v >> 8)); };
    auto add32 = [&](quint32 v) { add16(quint16(v & 0xffff)), add16(quint16(v >> 16)); };
    add16(1);      // one entry
    add16(0x0112); // Orientation
    add16(3);      // SHORT
    add32(1);
    // The value field of an entry is four bytes wide. A SHORT sits in its first two, so the zero
    // after it is padding.
    add16(orientation);
    add16(0);
    add32(0); // no further directory
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    // A JPEG segment's length is big-endian, unlike the TIFF inside it, and counts its own two
    // bytes but not the marker. Here 6 bytes of identifier and 26 of TIFF make a body of 32, so 34
    // is written.
    const quint16 length = quint16(body.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xff));
    return segment + body;
}

// `stored` is the size of the pixels in the file, before any turn. With orientation 6 a 4000×3000
// file is meant to be seen as 3000×4000. Orientation 1 means no turn, so no EXIF block is added.
QByteArray jpegOf(QSize stored, quint16 orientation = 1)
{
    QByteArray jpeg = encode(halves(stored), "jpeg");
    if (orientation != 1)
        jpeg.insert(2, exifOrientation(orientation)); // right after the start marker
    return jpeg;
}

// Bytes that cannot be decoded give a null image, whose size then fails the comparisons made on
// it.
QImage decode(const QByteArray& bytes)
{
    return QImage::fromData(bytes);
}

// The segments of a JPEG up to its first scan: marker code -> payload.
QList<QPair<int, QByteArray>> segments(const QByteArray& jpeg)
{
    QList<QPair<int, QByteArray>> out;
    // Skips the two-byte start marker, which has no length field.
    int at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xff) {
        const int marker = uchar(jpeg[at + 1]);
        // The length counts its own two bytes, so the payload is two shorter and the next marker
        // lies 2 + length further on. A segment of length 67 has 65 payload bytes and moves `at`
        // by 69.
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        out.append({marker, jpeg.mid(at + 4, length - 2)});
        // Compressed data follows the scan header, and it is not laid out in segments, so the walk
        // has to stop here.
        if (marker == 0xda)
            break;
        at += 2 + length;
    }
    return out;
}

// The frame header's marker tells the coding process. 0xc4, 0xc8 and 0xcc lie in the same range
// without being frame headers, so they are passed over. Without any 0xc0 the answer is false,
// which also covers empty input.
bool isBaseline(const QByteArray& jpeg)
{
    bool sof0 = false;
    for (const auto& [marker, payload] : segments(jpeg)) {
        if (marker == 0xc0)
            sof0 = true;
        else if (marker >= 0xc1 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
            return false; // progressive, extended or lossless
    }
    return sof0;
}

// The luminance table a quality-80 encoder writes: the standard table scaled by 40 %.
QList<int> expectedLumaTable80()
{
    // Listed row by row, while a JPEG stores its tables in zigzag order. The second array gives,
    // for each stored position, the place in this one.
    static const int standard[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                     14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                     18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                     49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    static const int zigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                   12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                   35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                   58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    QList<int> table;
    // The encoder's rounding in whole numbers, with 40 coming from 200 − 2 × 80. Position 0 gives
    // (16 × 40 + 50) / 100 = 6. Position 2 looks up entry 8, which is 12, and gives 530 / 100 = 5.
    for (int k = 0; k < 64; ++k)
        table.append(std::clamp((standard[zigzag[k]] * 40 + 50) / 100, 1, 255));
    return table;
}

// Returns the first 8-bit table with id 0 in the zigzag order of the file, ready to compare with
// expectedLumaTable80(). Without such a table the list is empty and the comparison fails.
QList<int> lumaTable(const QByteArray& jpeg)
{
    for (const auto& [marker, payload] : segments(jpeg)) {
        if (marker != 0xdb)
            continue;
        // A segment may hold several tables: precision/id byte, then 64 entries.
        for (int at = 0; at + 65 <= payload.size(); at += 65) {
            // The high half of this byte is the precision and the low half the table id, so zero
            // means 8-bit entries and table 0. Steps of 65 bytes fit 8-bit tables.
            if (uchar(payload[at]) != 0x00)
                continue;
            QList<int> table;
            for (int k = 0; k < 64; ++k)
                table.append(uchar(payload[at + 1 + k]));
            return table;
        }
    }
    return {};
}

// Without an information ball on show the text is empty, so cases can compare with an empty string
// to say that there was no toast.
QString toastText()
{
    return GlobalConstant::myComInfoBall ? GlobalConstant::myComInfoBall->infoTxt->text() : QString();
}

// Gathers the messages of all alerts on the stage, so a doubled alert fails a comparison with a
// list of one.
QStringList alertTexts()
{
    QStringList texts;
    for (AlertWin* alert : onStage<AlertWin>())
        texts.append(alert->message());
    return texts;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    // Keeps a journal of the requests it received. Cases read it to see what was sent, or that
    // nothing was.
    DataServerProcess m_server;
    // Shared by all cases, as are its availability settings and its count of launches. A case that
    // changes availability has to put it back.
    FakeMediaPicker m_picker;
    ServiceSlot<MediaPicker>::Installed m_pickerInstalled;
    ScriptedHttpServer m_http; // serves the pictures thumbnails and viewers load
    QTemporaryDir m_dir;
    // The uid of the first patient in the signed-in doctor's message list, used as the receiver of
    // dialog uploads.
    QString m_patient;

    // Returns the full path. The folder lasts for the whole run, so writing a name a second time
    // replaces the earlier file.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // Uploads `file` and waits for the upload to end; the reply when the caller's callback ran.
    template <class Reply>
    std::optional<Reply> upload(const QString& file, PictureUpload::Sender<Reply> send,
                                PictureUpload::DecodeFailure onFailure, const QObject* caller)
    {
        // Shared with the callback, because a wait can time out and this function return before
        // the reply arrives. A reference to a local would dangle then.
        auto reply = std::make_shared<std::optional<Reply>>();
        PictureUpload::start(
            file, std::move(send), caller, [reply](const Reply& r) { *reply = r; }, onFailure);
        // The overlay alone is not enough, since a request may still be under way, so both have to
        // be gone. A failed upload meets this condition as well.
        AppFixture::waitFor([] { return onStage<LoadingInfoMC>().isEmpty() && GetNetData::liveCount() == 0; });
        // Gives the callback a little longer to run. An upload that fails uses up this limit and
        // comes back as an empty optional.
        AppFixture::waitFor([reply] { return reply->has_value(); }, 300);
        return *reply;
    }

    // Uploads `file` to the patient dialog or the column and waits; whether the caller's callback ran.
    bool uploadTo(bool toDialog, const QString& file, PictureUpload::DecodeFailure onFailure, const QObject* caller)
    {
        // The two senders have different reply types and so need two instances of upload().
        // Whether a reply came is all they have in common here.
        if (toDialog)
            return upload(file, PictureUpload::toDialog(m_patient), onFailure, caller).has_value();
        return upload(file, PictureUpload::toColumn(), onFailure, caller).has_value();
    }

    // Reads the body after the reply has finished. The reply is deleted by hand before `net`, its
    // parent, goes out of scope. A request that fails without data gives empty bytes.
    QByteArray fetch(const QString& url)
    {
        QNetworkAccessManager net;
        QNetworkReply* reply = net.get(QNetworkRequest(QUrl(url)));
        AppFixture::waitFor([reply] { return reply->isFinished(); });
        const QByteArray body = reply->readAll();
        delete reply;
        return body;
    }

    QPointF centreOf(const Node* node) { return node->mapToScreen(node->localBounds().center()); }
    // Maps two opposite corners, which gives the right rectangle as long as the node is not
    // rotated.
    static QRectF screenRect(const Node* node)
    {
        const QRectF b = node->localBounds();
        return QRectF(node->mapToScreen(b.topLeft()), node->mapToScreen(b.bottomRight()));
    }

    // The press lasts `heldMs` on the fixture's clock, not in real time, so a case can hit either
    // side of a click limit exactly and without waiting.
    void tap(QPointF at, qint64 heldMs = 50)
    {
        m_app->press(at);
        m_app->clock().advance(heldMs);
        m_app->release(at);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Small pictures for the cases in which loading matters but the contents do not.
        for (const char* path : {"/a.png", "/b.png", "/p.png"})
            m_http.script(QString::fromLatin1(path),
                          {.body = encode(halves(QSize(40, 40)), "png"), .contentType = "image/png"});
        // The order matters: the application has to exist before the server's settings are applied
        // to it, and the login needs the running server.
        m_app = std::make_unique<AppFixture>();
        m_pickerInstalled = MediaPicker::slot.install(&m_picker);
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        m_server.configureApp();
        const QJsonObject login = AppFixture::askRaw<LoginReply>([](Lifetime life, ReplyOk<LoginReply> ok,
                                                                    GetNetData::Fail fail) {
            Endpoints::doctorLogin(DataServerProcess::demoUser(), DataServerProcess::demoPassword(), life, ok, fail);
        });
        // Uploads carry this id, as the doctor's or as the column owner's, so nothing below works
        // without a login.
        GlobalConstant::myDoctorID = login.value(QStringLiteral("uuid")).toVariant().toString();
        QVERIFY2(!GlobalConstant::myDoctorID.isEmpty(), "the demo doctor could not sign in");
        const QJsonObject patients = ServerReplies::doctorMessage();
        const QJsonArray rows = patients.value(QStringLiteral("resultlist")).toArray();
        // Guards the first() below, which must not be called on an empty array.
        QVERIFY2(!rows.isEmpty(), "the seed has no patient who wrote");
        m_patient = rows.first().toObject().value(QStringLiteral("uid")).toVariant().toString();
    }

    void cleanupTestCase()
    {
        // The fake is taken out of the slot while it still exists, and the server is stopped
        // before the application goes.
        m_pickerInstalled.uninstall();
        m_server.stop();
        m_app.reset();
    }

    // Choosers and viewers are parented to GlobalConstant::myThirdWin, which cleanup() takes off
    // the stage with everything else, so each case gets a new layer.
    void init() { m_app->stage()->addChild(new ThirdLayerWin()); }

    void cleanup()
    {
        // Toasts and dialogs of one case must not meet the next.
        m_app->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + 500);
        // Closes a picker that a case left open, so that its answer cannot reach a later one.
        m_picker.answer({Outcome::Cancelled, {}});
        // Removing the children comes before flushing, so that windows closed here are really
        // deleted before the next case counts what is on the stage.
        m_app->stage()->removeChildren();
        AppFixture::flushDeletes();
        // Several cases expect an empty journal, so the requests of the case just ended are
        // dropped last.
        m_server.clearJournal();
    }

    // --- the upload pipeline ---

    void fitsWithinTheLimits_data()
    {
        // A picture taller than wide is limited to a height of 1280, any other to a width of 720,
        // and nothing is enlarged. So 3000×4000 shrinks by 0.32 to 960×1280, and 4000×3000 by 0.18
        // to 720×540. For 1001×333 the height comes to 239.5 and is cut to 239. For 3000×2 it
        // would be 0.48, so one pixel is kept.
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("sent");
        QTest::newRow("tall photo to 1280 high") << QSize(3000, 4000) << 1 << QSize(960, 1280);
        QTest::newRow("wide photo to 720 wide") << QSize(4000, 3000) << 1 << QSize(720, 540);
        QTest::newRow("square to 720") << QSize(2000, 2000) << 1 << QSize(720, 720);
        QTest::newRow("tall within 1280 kept, though wider than 720") << QSize(1000, 1200) << 1 << QSize(1000, 1200);
        QTest::newRow("small picture unscaled") << QSize(500, 300) << 1 << QSize(500, 300);
        QTest::newRow("sides cut to whole pixels") << QSize(1001, 333) << 1 << QSize(720, 239);
        QTest::newRow("a sliver keeps one pixel") << QSize(3000, 2) << 1 << QSize(720, 1);
        // Stored wide, meant to be seen turned a quarter: fitted as the tall picture it is.
        QTest::newRow("EXIF-turned wide photo fitted upright") << QSize(4000, 3000) << 6 << QSize(960, 1280);
    }

    void fitsWithinTheLimits()
    {
        QFETCH(QSize, stored);
        QFETCH(int, orientation);
        QFETCH(QSize, sent);
        const QByteArray jpeg = PictureUpload::prepare(jpegOf(stored, quint16(orientation)));
        const QImage out = decode(jpeg);
        QCOMPARE(out.size(), sent);
        // Size alone is not enough: the coding process and the quality are part of what must be
        // sent. The quality is read from the quantisation table, as the file does not state it.
        QVERIFY(isBaseline(jpeg));
        QCOMPARE(lumaTable(jpeg), expectedLumaTable80());
        // The samples are taken near the edges, far from the line between the colours where JPEG
        // blurs them. The limits of 200 and 60 leave room for its losses. With a height of 1 the
        // middle row is 0.
        const int middle = out.height() / 2;
        const QColor left = out.pixelColor(2, middle);
        const QColor right = out.pixelColor(out.width() - 3, middle);
        if (orientation == 6) {
            // A quarter turn clockwise puts the stored left (red) on top, the right (blue) below.
            QVERIFY2(out.pixelColor(out.width() / 2, 2).red() > 200, "the turn was not applied");
            QVERIFY2(out.pixelColor(out.width() / 2, out.height() - 3).blue() > 200, "the turn was not applied");
            return;
        }
        QVERIFY2(left.red() > 200 && left.blue() < 60, "the red half is not where it should be");
        QVERIFY2(right.blue() > 200 && right.red() < 60, "the blue half is not where it should be");
    }

    void transparencyTurnsWhite()
    {
        // Twice the allowed width, so the picture is also scaled by half, to 720×100. The left
        // half is red at about half opacity and the right half is left clear.
        QImage picture(1440, 200, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        // The unnamed painter ends with this statement, so the picture is free to be encoded on
        // the next line.
        QPainter(&picture).fillRect(QRect(0, 0, 720, 200), QColor(255, 0, 0, 128));
        const QImage out = decode(PictureUpload::prepare(encode(picture, "png")));
        QCOMPARE(out.size(), QSize(720, 100));
        // After scaling, the clear part covers columns 360 to 719 and the red part 0 to 359. The
        // samples at 540 and 180 are the middles of the two.
        const QColor clear = out.pixelColor(540, 50);
        QVERIFY2(clear.red() > 245 && clear.green() > 245 && clear.blue() > 245,
                 qPrintable(QStringLiteral("transparency became %1").arg(clear.name())));
        // Half-covered red over white is pink, not dark red.
        const QColor half = out.pixelColor(180, 50);
        QVERIFY(half.red() > 245);
        // Alpha 128 over white leaves 255 − 128 = 127 of green. The range around it allows for
        // what scaling and JPEG change.
        QVERIFY2(half.green() > 100 && half.green() < 155, qPrintable(half.name()));
    }

    void undecodableGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a picture") << QByteArray("hello, this is no picture");
        QTest::newRow("empty") << QByteArray();
        // Twenty bytes keep the start of a real JPEG but none of its picture data, so a check of
        // the first bytes alone would not be enough to refuse it.
        QTest::newRow("cut-off jpeg header") << jpegOf(QSize(64, 64)).left(20);
    }

    void undecodableGivesNothing()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(PictureUpload::prepare(bytes).isEmpty());
        // Given a path instead of bytes, prepare() must answer a file that does not exist in the
        // same way, with an empty result.
        QVERIFY(PictureUpload::prepare(m_dir.filePath(QStringLiteral("missing.jpg"))).isEmpty());
    }

    void serverStoresTheFittedJpeg_data()
    {
        QTest::addColumn<bool>("toDialog");
        QTest::newRow("column picture") << false;
        QTest::newRow("dialog picture") << true;
    }

    void serverStoresTheFittedJpeg()
    {
        QFETCH(bool, toDialog);
        const QString file = writeFile(QStringLiteral("photo.jpg"), jpegOf(QSize(4000, 3000)));
        // The reply is delivered for as long as the caller lives, so this object has to outlast
        // the wait.
        const QObject caller;
        QString url; // the column's reply names the stored picture; the dialog's is the envelope alone
        if (toDialog) {
            QVERIFY2(uploadTo(true, file, PictureUpload::DecodeFailure::Toast, &caller),
                     qPrintable(QStringLiteral("upload refused: ") + toastText()));
        } else {
            const auto reply = upload(file, PictureUpload::toColumn(), PictureUpload::DecodeFailure::Toast, &caller);
            // A reply can arrive without a picture in it, so both are tested before the address is
            // read.
            QVERIFY2(reply && reply->picture, qPrintable(QStringLiteral("upload refused: ") + toastText()));
            url = reply->picture->url;
        }
        const auto sent = m_server.lastRequest(toDialog ? QStringLiteral("add_message_picture.php")
                                                        : QStringLiteral("add_picture.php"));
        QCOMPARE(sent.method, QStringLiteral("PUT"));
        if (toDialog) {
            // For a dialog picture `uid` is the patient and `did` the doctor. For a column
            // picture, below, `uid` is the doctor.
            QCOMPARE(sent.queryValue(QStringLiteral("uid")), m_patient);
            QCOMPARE(sent.queryValue(QStringLiteral("did")), GlobalConstant::myDoctorID);
            return;
        }
        QCOMPARE(sent.queryValue(QStringLiteral("uid")), GlobalConstant::myDoctorID);
        QVERIFY(!url.isEmpty());
        const QByteArray stored = fetch(url);
        // The size on the server has to equal the size of the body sent, which would show a
        // picture encoded again or cut on its way.
        QCOMPARE(stored.size(), sent.bodySize);
        QCOMPARE(decode(stored).size(), QSize(720, 540));
        QVERIFY(isBaseline(stored));
        QCOMPARE(lumaTable(stored), expectedLumaTable80());
    }

    void decodesOffTheInterfaceThread()
    {
        const QString file = writeFile(QStringLiteral("big.jpg"), jpegOf(QSize(4000, 3000)));
        const QObject caller;
        bool ok = false;
        PictureUpload::start(
            file, PictureUpload::toColumn(), &caller, [&ok](const ColumnReplies::StoredPicture&) { ok = true; },
            PictureUpload::DecodeFailure::Toast);
        // Back from start() with the overlay up and nothing sent yet: the work is elsewhere.
        QCOMPARE(onStage<LoadingInfoMC>().size(), 1);
        // With no request alive yet, the overlay seen above belongs to the decoding and not to the
        // network.
        QCOMPARE(GetNetData::liveCount(), 0);
        QVERIFY(AppFixture::waitFor([&ok] { return ok; }));
        QVERIFY(onStage<LoadingInfoMC>().isEmpty());
    }

    void secondPickUploadsOnItsOwn()
    {
        const QString wide = writeFile(QStringLiteral("wide.jpg"), jpegOf(QSize(1600, 900)));
        const QString tall = writeFile(QStringLiteral("tall.jpg"), jpegOf(QSize(900, 1600)));
        const QObject caller;
        QStringList stored;
        // Both uploads start before the event loop runs again, so the second begins while the
        // first is still under way.
        for (const QString& file : {wide, tall})
            PictureUpload::start(
                file, PictureUpload::toColumn(), &caller,
                [&stored](const ColumnReplies::StoredPicture& reply) {
                    stored.append(reply.picture ? reply.picture->url : QString());
                },
                PictureUpload::DecodeFailure::Toast);
        QVERIFY(AppFixture::waitFor([&stored] { return stored.size() == 2; }));
        // Two overlapping uploads must not leave an overlay behind once both have ended.
        QVERIFY(onStage<LoadingInfoMC>().isEmpty());
        QList<QSize> sizes;
        for (const QString& url : stored)
            sizes.append(decode(fetch(url)).size());
        // Either upload may finish first, so the sizes are sorted before comparing. 1600×900
        // becomes 720×405, and 900×1600 becomes 720×1280.
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.height() < b.height(); });
        QCOMPARE(sizes, (QList<QSize>{QSize(720, 405), QSize(720, 1280)}));
    }

    void decodeFailurePerCaller_data()
    {
        // The same broken file is sent with each caller's choice of what a decoding failure shows.
        // An empty toast column means that nothing may appear.
        QTest::addColumn<bool>("toDialog");
        QTest::addColumn<PictureUpload::DecodeFailure>("onFailure");
        QTest::addColumn<QString>("toast");
        QTest::newRow("patient dialog toasts") << true << PictureUpload::DecodeFailure::Toast << "加载图片出错！";
        QTest::newRow("blog editor toasts") << false << PictureUpload::DecodeFailure::Toast << "加载图片出错！";
        QTest::newRow("new blog stays quiet") << false << PictureUpload::DecodeFailure::Quiet << QString();
    }

    void decodeFailurePerCaller()
    {
        QFETCH(bool, toDialog);
        QFETCH(PictureUpload::DecodeFailure, onFailure);
        QFETCH(QString, toast);
        // Starts like a JPEG and goes on as text, so it looks like a picture until it is decoded.
        const QString file = writeFile(QStringLiteral("broken.jpg"), QByteArray("\xff\xd8\xff not really", 14));
        const QObject caller;
        QVERIFY(!uploadTo(toDialog, file, onFailure, &caller));
        QCOMPARE(toastText(), toast);
        QVERIFY(onStage<LoadingInfoMC>().isEmpty());
        // The failure has to end the upload before anything goes to the server.
        QVERIFY(m_server.journal().isEmpty());
    }

    void closedCallerGetsNothing()
    {
        const QString good = writeFile(QStringLiteral("good.jpg"), jpegOf(QSize(800, 600)));
        const QString bad = writeFile(QStringLiteral("bad.jpg"), QByteArray("nothing"));
        // Both ways of ending are tried: a picture that would have been sent and one that would
        // have raised a toast. With the caller gone, neither may happen.
        for (const QString& file : {good, bad}) {
            bool called = false;
            auto caller = std::make_unique<QObject>();
            PictureUpload::start(
                file, PictureUpload::toColumn(), caller.get(),
                [&called](const ColumnReplies::StoredPicture&) { called = true; }, PictureUpload::DecodeFailure::Toast);
            caller.reset(); // the window closed while the picture was decoding
            QVERIFY(AppFixture::waitFor([] { return onStage<LoadingInfoMC>().isEmpty(); }));
            // The overlay may close before a late callback is due, so everything pending is given
            // the chance to run before the flag is checked.
            QVERIFY(AppFixture::settled());
            QVERIFY(!called);
            QCOMPARE(toastText(), QString());
        }
        // The good picture must not be sent either once its caller has gone.
        QVERIFY(m_server.journal().isEmpty());
    }

    // --- the chooser ---

    void chooser_data()
    {
        // The outcome column is what the fake picker answers if it gets opened. In the rows
        // without a camera or gallery, and for the backdrop and cancel, it is not opened, so the
        // value there is a filler.
        QTest::addColumn<QString>("button"); // camera, photo, backdrop, cancel
        QTest::addColumn<bool>("available");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<bool>("handsFile");
        QTest::newRow("camera picks") << "camera" << true << Outcome::Picked << QString() << true;
        QTest::newRow("camera cancelled") << "camera" << true << Outcome::Cancelled << QString() << false;
        QTest::newRow("camera fails") << "camera" << true << Outcome::Failed << "加载图片出错！" << false;
        QTest::newRow("no camera") << "camera" << false << Outcome::Picked << "打开摄像头出错" << false;
        QTest::newRow("gallery picks") << "photo" << true << Outcome::Picked << QString() << true;
        QTest::newRow("gallery cancelled") << "photo" << true << Outcome::Cancelled << QString() << false;
        QTest::newRow("gallery fails") << "photo" << true << Outcome::Failed << "加载图片出错！" << false;
        QTest::newRow("no gallery") << "photo" << false << Outcome::Picked << "打开图库出错！" << false;
        QTest::newRow("backdrop") << "backdrop" << true << Outcome::Picked << QString() << false;
        QTest::newRow("取消") << "cancel" << true << Outcome::Picked << QString() << false;
    }

    void chooser()
    {
        QFETCH(QString, button);
        QFETCH(bool, available);
        QFETCH(Outcome, outcome);
        QFETCH(QString, alert);
        QFETCH(bool, handsFile);
        const Source source = button == QLatin1String("camera") ? Source::Camera : Source::Gallery;
        m_picker.setAvailable(source, available);
        // The picker is shared, so its launches add up over the rows and only the difference tells
        // about this one.
        const int launchesBefore = int(m_picker.launches().size());

        const QObject caller;
        QStringList files;
        // Starts as true so that rows which hand over no file pass. The callback sets it to
        // whether the window was already closed when the file arrived.
        bool closedFirst = true;
        // Declared before the window is made, so the callback can capture it by reference and see
        // whether the window still exists.
        QPointer<CameraWin> win;
        win = new CameraWin(GlobalConstant::myThirdWin, &caller, [&](const QString& file) {
            files.append(file);
            closedFirst = !win || win->isReleased();
        });
        QCOMPARE(win->parentNode(), static_cast<Node*>(GlobalConstant::myThirdWin.data()));
        // The panel sits in the middle of the 720×1280 stage.
        QCOMPARE(win->mCameraWin->x(), 360.0);
        QCOMPARE(win->mCameraWin->y(), 640.0);
        if (QByteArray(QTest::currentDataTag()) == "camera picks")
            m_app->saveScreenshot(QStringLiteral("picture-chooser.png"));

        // The backdrop row taps at (360, 60), near the top of the stage and far from the centred
        // panel.
        const QPointF at = button == QLatin1String("camera")   ? centreOf(win->mCamera)
                           : button == QLatin1String("photo")  ? centreOf(win->mPhoto)
                           : button == QLatin1String("cancel") ? centreOf(win->mCancel)
                                                               : QPointF(360, 60);
        const bool picks = button == QLatin1String("camera") || button == QLatin1String("photo");
        tap(at, 600); // a long press on a button still counts
        QVERIFY2(win.isNull() || win->isReleased(), "the chooser did not close at once");
        // The condition counts as 1 or 0: a launch is expected only when a picking button was
        // tapped and its source is available.
        QCOMPARE(m_picker.launches().size(), launchesBefore + (available && picks));
        if (m_picker.isOpen()) {
            m_picker.answer({outcome, outcome == Outcome::Picked ? QStringLiteral("/pictures/a.jpg") : QString()});
            // A second answer has to be refused, since one launch gives one result. The different
            // path would show up in `files` if it got through.
            QVERIFY(!m_picker.answer({Outcome::Picked, QStringLiteral("/pictures/b.jpg")}));
        }
        QCOMPARE(alertTexts(), alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(files, handsFile ? QStringList{QStringLiteral("/pictures/a.jpg")} : QStringList());
        QVERIFY(closedFirst);
        // Puts the shared picker back for the rows and cases that follow.
        m_picker.setAvailable(source, true);
    }

    void chooserResultForAClosedCallerIsDropped()
    {
        auto caller = std::make_unique<QObject>();
        int calls = 0;
        auto* win = new CameraWin(GlobalConstant::myThirdWin, caller.get(), [&calls](const QString&) { ++calls; });
        tap(centreOf(win->mPhoto));
        QVERIFY(m_picker.isOpen());
        // The caller goes while the picker is open. A failure is the telling answer here, because
        // with a living caller it would raise an alert.
        caller.reset();
        m_picker.answer({Outcome::Failed, {}});
        QCOMPARE(calls, 0);
        QVERIFY(alertTexts().isEmpty());
    }

    void systemPickersOfThisDesktop()
    {
        QtMediaPicker picker(&m_app->window());
        QVERIFY2(picker.isAvailable(Source::Gallery), "the file dialog module is missing");
        QVERIFY(!picker.isAvailable(Source::Camera));
        QList<Outcome> outcomes;
        const QObject caller;
        // One recorder serves all three launches, so the list shows the order of the results as
        // well as their number.
        const auto record = [&outcomes](const MediaPicker::Result& r) { outcomes.append(r.outcome); };
        picker.launch(Source::Camera, &caller, record);
        QVERIFY(outcomes.isEmpty()); // reported later, never inside launch()
        QVERIFY(AppFixture::waitFor([&outcomes] { return !outcomes.isEmpty(); }));
        QCOMPARE(outcomes, QList<Outcome>{Outcome::Failed});
        // A second gallery while one is open ends the first as a cancel.
        picker.launch(Source::Gallery, &caller, record);
        picker.launch(Source::Gallery, &caller, record);
        QVERIFY(AppFixture::waitFor([&outcomes] { return outcomes.size() == 2; }));
        // Leaves time for a result too many to arrive, as the wait above ends as soon as the
        // second one is in.
        QTest::qWait(50);
        QCOMPARE(outcomes, (QList<Outcome>{Outcome::Failed, Outcome::Cancelled}));
    }

    // --- thumbnails ---

    void thumbnailOpensTheViewerAtTheFirstMatch_data()
    {
        // The viewer looks its first picture up by address. The strip holds a, b and a again, so
        // tapping the third thumbnail opens the viewer at index 0.
        QTest::addColumn<int>("tapped");
        QTest::addColumn<int>("shown");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("second") << 1 << 1;
        QTest::newRow("third, same address as the first") << 2 << 0;
    }

    void thumbnailOpensTheViewerAtTheFirstMatch()
    {
        QFETCH(int, tapped);
        QFETCH(int, shown);
        auto urls = std::make_shared<QStringList>(QStringList{m_http.url(QStringLiteral("/a.png")),
                                                              m_http.url(QStringLiteral("/b.png")),
                                                              m_http.url(QStringLiteral("/a.png"))});
        auto* strip = new Node(m_app->stage());
        strip->setPos(10, 300);
        QList<QuestionPictureItem*> thumbs;
        for (int i = 0; i < urls->size(); ++i)
            thumbs.append(new QuestionPictureItem(strip, uint(40 + i), urls->at(i), urls,
                                                  {i * QuestionPictureItem::STRIP_STEP, 0, 95, 95}));
        // At index 2 the thumbnail stands at 200, so STRIP_STEP is 100 and squares of 95 leave
        // gaps of 5.
        QCOMPARE(thumbs[2]->x(), 200.0);
        QCOMPARE(thumbs[2]->width(), 95.0);
        QCOMPARE(thumbs[1]->myItemID, 41u);

        // A slow press opens nothing.
        tap(centreOf(thumbs[tapped]), GlobalConstant::myClickTimer + 10);
        // Held 10 ms past the click limit, the press no longer counts as a tap.
        QCOMPARE(GlobalConstant::myThirdWin->numChildren(), 0);

        tap(centreOf(thumbs[tapped]));
        QCOMPARE(GlobalConstant::myPictureArray, *urls);
        QCOMPARE(GlobalConstant::myThirdWin->numChildren(), 1);
        auto* viewer = qobject_cast<PictureShowWin*>(GlobalConstant::myThirdWin->childAt(0));
        QVERIFY(viewer);
        QCOMPARE(viewer->index(), shown);
        // The viewer was opened without a delete callback, so its button must not react.
        QCOMPARE(viewer->mDelete->isActive(), false);
    }

    void thumbnailLoadsOnlyWebPictures_data()
    {
        // Loading and opening are separate rules. An address is loaded if it is http or https and
        // names a host, but any address that is not empty still opens the viewer.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("opens");
        QTest::newRow("http") << "/p.png" << true << true;
        QTest::newRow("https") << "https://127.0.0.1:9/p.png" << true << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false << true;
        QTest::newRow("bundled resource") << "qrc:/icons/back.svg" << false << true;
        QTest::newRow("no host") << "http:///p.png" << false << true;
        QTest::newRow("empty") << "" << false << false;
    }

    void thumbnailLoadsOnlyWebPictures()
    {
        QFETCH(QString, url);
        QFETCH(bool, loads);
        QFETCH(bool, opens);
        // Rows that start with a slash are paths on the scripted server, whose address is known
        // only at run time.
        if (url.startsWith(QLatin1Char('/')))
            url = m_http.url(url);
        auto urls = std::make_shared<QStringList>(QStringList{url});
        auto* thumb = new QuestionPictureItem(m_app->stage(), 1, url, urls, {100, 100, 95, 95});
        QCOMPARE(thumb->picture()->source().isEmpty(), !loads);
        tap(centreOf(thumb));
        QCOMPARE(GlobalConstant::myThirdWin->numChildren(), opens ? 1 : 0);
        // In the row where nothing opens there is no child to cast, so this check is skipped.
        // Otherwise the viewer must refuse the same addresses as the thumbnail.
        if (auto* viewer = qobject_cast<PictureShowWin*>(GlobalConstant::myThirdWin->childAt(0)))
            QCOMPARE(viewer->shownPicture() != nullptr, loads);
    }

    void thumbnailFromMemoryOrNothing()
    {
        QImage red(40, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        auto* shown = new QuestionPictureItem(m_app->stage(), 1, red, {0, 0, 95, 95});
        QVERIFY(shown->picture()->isReady());
        QCOMPARE(shown->picture()->width(), 95.0);
        auto* empty = new QuestionPictureItem(m_app->stage(), 2, QImage(), {200, 0, 95, 95});
        QVERIFY(!empty->picture()->isReady());
        tap(centreOf(shown));
        tap(centreOf(empty));
        // A thumbnail made from an image has no address list for the viewer to page through, so
        // taps on it open nothing, whether or not it shows a picture.
        QCOMPARE(GlobalConstant::myThirdWin->numChildren(), 0);
        QPointer<QuestionPictureItem> gone(empty);
        // Dispose() is followed by a flush because the deletion may be deferred. The QPointer then
        // shows that the object is really gone.
        empty->Dispose();
        AppFixture::flushDeletes();
        QVERIFY(gone.isNull());
    }

    // A thumbnail fills its square with the middle of a wide picture, aspect kept, nothing outside.
    void thumbnailIsCroppedNotStretched()
    {
        // Three vertical bands of 100 columns, green, red and blue. Scaled to a height of 95 the
        // picture is 285 wide, and the 95 in its middle are exactly the red band.
        QImage thirds(300, 100, QImage::Format_RGB32);
        thirds.fill(Qt::green);
        for (int y = 0; y < 100; ++y)
            for (int x = 100; x < 300; ++x)
                thirds.setPixelColor(x, y, x < 200 ? QColor(Qt::red) : QColor(Qt::blue));
        auto* thumb = new QuestionPictureItem(m_app->stage(), 1, thirds, {100, 100, 95, 95});
        QVERIFY(thumb->picture()->isReady());
        const QImage shot = m_app->window().grabWindow();
        const auto at = [&](double x, double y) {
            return shot.pixelColor(thumb->mapToScreen(QPointF(x, y)).toPoint());
        };
        QCOMPARE(at(5, 47), QColor(Qt::red)); // stretched, the left edge would be green
        QCOMPARE(at(90, 47), QColor(Qt::red));
        // Ten units outside either edge the neighbouring bands would appear if the picture
        // overflowed its square.
        QVERIFY(at(-10, 47) != QColor(Qt::green) && at(105, 47) != QColor(Qt::blue)); // cut to the square
    }

    // --- the viewer ---

    void viewerPagesWithoutWrapping()
    {
        ScriptedHttpServer http;
        QStringList list;
        for (int i = 0; i < 3; ++i) {
            const QString path = QStringLiteral("/p%1.png").arg(i);
            // All three are 400 wide with heights of 100, 200 and 300, so the height on show tells
            // which picture it is.
            http.script(path, {.body = encode(halves(QSize(400, 100 * (i + 1))), "png"), .contentType = "image/png"});
            list.append(http.url(path));
        }
        auto* viewer = new PictureShowWin(GlobalConstant::myThirdWin, std::make_shared<QStringList>(list));
        // Waits for the picture to become visible, since its height means nothing before it has
        // loaded. A picture that does not arrive gives −1, which matches no expected height.
        const auto shownHeight = [viewer] {
            AppFixture::waitFor([viewer] { return viewer->shownPicture() && viewer->shownPicture()->isVisible(); });
            return viewer->shownPicture() ? viewer->shownPicture()->height() : -1;
        };
        // The picture is scaled to PICTURE_WIDTH with its aspect kept. The factor is 1.5, so 100,
        // 200 and 300 become 150, 300 and 450.
        QCOMPARE(shownHeight(), 150.0);
        // No wrap: the side with nothing to page to is dimmed and a tap there does nothing.
        QVERIFY(viewer->mPrevPoint->parentNode()->alpha() < 1);
        QCOMPARE(viewer->mNextPoint->parentNode()->alpha(), 1.0);
        tap(centreOf(viewer->mPrevPoint));
        // The viewer closes on a quick tap, so a dimmed button still has to take the tap that
        // lands on it.
        QCOMPARE(viewer->index(), 0);
        QVERIFY(!viewer->isReleased());
        tap(centreOf(viewer->mNextPoint));
        QCOMPARE(viewer->index(), 1);
        QCOMPARE(shownHeight(), 300.0);
        m_app->saveScreenshot(QStringLiteral("picture-viewer.png"));
        tap(centreOf(viewer->mNextPoint));
        // The tap before this one reaches the last picture at index 2. This one finds nothing to
        // page to and must neither wrap to 0 nor close the viewer.
        tap(centreOf(viewer->mNextPoint));
        QCOMPARE(viewer->index(), 2);
        QCOMPARE(viewer->mPrevPoint->parentNode()->alpha(), 1.0);
        QVERIFY(viewer->mNextPoint->parentNode()->alpha() < 1);
        QCOMPARE(shownHeight(), 450.0);
        QCOMPARE(viewer->shownPicture()->width(), PictureShowWin::PICTURE_WIDTH);
        QCOMPARE(viewer->mPicture->x(), 360.0);
        QCOMPARE(viewer->mPicture->y(), 640.0);
        // The control area covers the whole stage while invisible, so that it can take gestures
        // outside the picture too.
        QCOMPARE(viewer->mControl->width(), 720.0);
        QCOMPARE(viewer->mControl->height(), 1280.0);
        QCOMPARE(viewer->mControl->alpha(), 0.0);
        QVERIFY(!viewer->isReleased());
    }

    void viewerShowsOnlyTheCurrentIndex()
    {
        ScriptedHttpServer http;
        // A delay of −1 holds the reply back until releaseHeld() is called, so the case decides
        // when the slow picture arrives.
        http.script(QStringLiteral("/slow.png"),
                    {.body = encode(halves(QSize(100, 300)), "png"), .contentType = "image/png", .delayMs = -1});
        http.script(QStringLiteral("/fast.png"),
                    {.body = encode(halves(QSize(300, 100)), "png"), .contentType = "image/png"});
        auto urls = std::make_shared<QStringList>(
            QStringList{http.url(QStringLiteral("/slow.png")), http.url(QStringLiteral("/fast.png")), QString()});
        auto* viewer = new PictureShowWin(GlobalConstant::myThirdWin, urls, 0, [](int) {});
        // The slow request has to be on its way before paging on. Otherwise there would be no late
        // reply to drop.
        QVERIFY(AppFixture::waitFor([&http] { return !http.received().isEmpty(); }));
        tap(centreOf(viewer->mNextPoint));
        QVERIFY(
            AppFixture::waitFor([viewer] { return viewer->shownPicture() && viewer->shownPicture()->isVisible(); }));
        http.releaseHeld();
        QTest::qWait(200); // time for the late picture to arrive, were it still wanted
        QCOMPARE(viewer->index(), 1);
        // Exactly one child and a height of 200, from 300×100 at twice the size, show that the
        // late picture neither replaced nor joined the current one. The slow one would be 1800
        // high.
        QCOMPARE(viewer->mPicture->numChildren(), 1);
        QCOMPARE(viewer->shownPicture()->height(), 200.0);
        // An empty address shows nothing rather than leaving the last picture under its index.
        tap(centreOf(viewer->mNextPoint));
        QCOMPARE(viewer->index(), 2);
        QVERIFY(!viewer->shownPicture());
        QCOMPARE(viewer->mPicture->numChildren(), 0);
    }

    // The viewer says which picture of how many it shows and that one is on its way, and
    // centres the buttons it shows.
    void viewerShowsPlaceLoadingAndCentredButtons()
    {
        ScriptedHttpServer http;
        http.script(QStringLiteral("/slow.png"),
                    {.body = encode(halves(QSize(100, 300)), "png"), .contentType = "image/png", .delayMs = -1});
        // The two empty addresses load nothing, but they still count for the place shown, hence
        // "1/3".
        auto urls =
            std::make_shared<QStringList>(QStringList{http.url(QStringLiteral("/slow.png")), QString(), QString()});
        auto* viewer = new PictureShowWin(GlobalConstant::myThirdWin, urls, 0);
        QCOMPARE(viewer->positionTxt->text(), QStringLiteral("1/3"));
        QVERIFY(viewer->loadingTxt->isVisible());
        QCOMPARE(viewer->loadingTxt->text(), PictureShowWin::LOADING_TEXT);
        QVERIFY(AppFixture::waitFor([&http] { return !http.received().isEmpty(); }));
        // Checked again with the request received but its reply held back: sending it must not
        // hide the text.
        QVERIFY(viewer->loadingTxt->isVisible());
        http.releaseHeld();
        QVERIFY(
            AppFixture::waitFor([viewer] { return viewer->shownPicture() && viewer->shownPicture()->isVisible(); }));
        QVERIFY(!viewer->loadingTxt->isVisible());
        // Without delete the two paging buttons sit in the middle, side by side.
        const QRectF prev = screenRect(viewer->mPrevPoint), next = screenRect(viewer->mNextPoint);
        QVERIFY(!viewer->mDelete->parentNode()->isVisible());
        // Equal margins on both sides make the left edge of one and the right edge of the other
        // add up to the stage width.
        QCOMPARE(prev.left() + next.right(), double(GlobalConstant::myStageWidth));
        QVERIFY(prev.right() < next.left());
        tap(centreOf(viewer->mNextPoint));
        QCOMPARE(viewer->positionTxt->text(), QStringLiteral("2/3"));
        QVERIFY(!viewer->loadingTxt->isVisible()); // nothing to load there
        viewer->Dispose();

        // A lone picture with delete: no place, no paging, the delete button in the middle.
        auto* lone = new PictureShowWin(GlobalConstant::myThirdWin,
                                        std::make_shared<QStringList>(QStringList{QString()}), 0, [](int) {});
        // With a single picture there is no place to tell, so the text is empty rather than "1/1".
        QCOMPARE(lone->positionTxt->text(), QString());
        QVERIFY(!lone->mPrevPoint->parentNode()->isVisible() && !lone->mNextPoint->parentNode()->isVisible());
        const QRectF del = screenRect(lone->mDelete);
        // The same sum for a single button means that its centre is the centre of the stage.
        QCOMPARE(del.left() + del.right(), double(GlobalConstant::myStageWidth));
        lone->Dispose();
    }

    void viewerTapClosesDragMoves()
    {
        ScriptedHttpServer http;
        // The square picture is shown 600 wide and high around (360, 640), so it covers 60 to 660
        // across. The points near (20, 40) used below lie outside it.
        http.script(QStringLiteral("/p.png"),
                    {.body = encode(halves(QSize(400, 400)), "png"), .contentType = "image/png"});
        auto* viewer = new PictureShowWin(
            GlobalConstant::myThirdWin, std::make_shared<QStringList>(QStringList{http.url(QStringLiteral("/p.png"))}));
        QVERIFY(
            AppFixture::waitFor([viewer] { return viewer->shownPicture() && viewer->shownPicture()->isVisible(); }));
        QPointer<PictureShowWin> alive(viewer);

        // A long press inside the picture drags it and does not close.
        m_app->press(QPointF(360, 640));
        m_app->clock().advance(100);
        m_app->move(QPointF(400, 700));
        m_app->clock().advance(300);
        // The finger moved by 40 and 60, and the picture follows by the same amount from its start
        // at (360, 640).
        QCOMPARE(viewer->mPicture->x(), 400.0);
        QCOMPARE(viewer->mPicture->y(), 700.0);
        m_app->release(QPointF(400, 700));
        QVERIFY(!viewer->isReleased());

        // A long press outside it neither moves it nor closes.
        m_app->press(QPointF(20, 40));
        m_app->move(QPointF(100, 100));
        m_app->clock().advance(400);
        m_app->release(QPointF(100, 100));
        // The finger moved 80 across, but as the press began outside the picture it must stay
        // where the drag left it.
        QCOMPARE(viewer->mPicture->x(), 400.0);
        QVERIFY(!viewer->isReleased());

        // A quick tap outside it closes.
        tap(QPointF(20, 40), 100);
        QVERIFY(alive.isNull() || alive->isReleased());
    }

    void viewerPinchIsClampedAndNoTap()
    {
        // An empty address is enough, as the scale belongs to the holder of the picture and not to
        // a loaded one.
        auto* viewer =
            new PictureShowWin(GlobalConstant::myThirdWin, std::make_shared<QStringList>(QStringList{QString()}));
        const std::unique_ptr<QPointingDevice> touch(QTest::createTouchDevice());
        // Two fingers at equal distances left and right of the stage's centre, moved from `from`
        // to `to`. The scale changes by the factor to / from. The clock advances 32 ms in all,
        // short enough that the release could be mistaken for a tap.
        const auto pinch = [&](int from, int to) {
            QTest::touchEvent(&m_app->window(), touch.get())
                .press(0, QPoint(360 - from, 640))
                .press(1, QPoint(360 + from, 640));
            m_app->clock().advance(16);
            QTest::touchEvent(&m_app->window(), touch.get())
                .move(0, QPoint(360 - to, 640))
                .move(1, QPoint(360 + to, 640));
            m_app->clock().advance(16);
            QTest::touchEvent(&m_app->window(), touch.get())
                .release(0, QPoint(360 - to, 640))
                .release(1, QPoint(360 + to, 640));
        };
        pinch(50, 200); // ×4, quickly: no tap
        QVERIFY(!viewer->isReleased());
        QCOMPARE(viewer->mPicture->scale(), 4.0);
        // The factor of 4 applies to the scale already reached, which is 4, so the limit has to
        // hold for the product and not for a single gesture.
        pinch(50, 200); // would be ×16
        QCOMPARE(viewer->mPicture->scale(), PictureShowWin::MAX_SCALE);
        // A factor of 10 / 200 = 0.05 takes even the largest scale below the smallest one allowed.
        pinch(200, 10); // would be far below
        QCOMPARE(viewer->mPicture->scale(), PictureShowWin::MIN_SCALE);
        QVERIFY(!viewer->isReleased());
    }

    void viewerDeletesOnlyWithACallback()
    {
        const auto urls = std::make_shared<QStringList>(
            QStringList{m_http.url(QStringLiteral("/a.png")), m_http.url(QStringLiteral("/b.png"))});
        QPointer<PictureShowWin> plain = new PictureShowWin(GlobalConstant::myThirdWin, urls, 1);
        QCOMPARE(plain->mDelete->parentNode()->alpha(), 0.0);
        // Called directly, past the invisible button: without a callback it must leave the viewer
        // open.
        plain->deletePicture();
        QVERIFY(!plain->isReleased());
        // Where the button would be, a tap is a tap on the picture: it closes, asking nothing.
        tap(centreOf(plain->mDelete));
        QVERIFY(onStage<ConfirmWin>().isEmpty());
        QVERIFY(plain.isNull() || plain->isReleased());

        QList<int> deleted;
        // The viewer reports the index and the owner removes the picture from the shared list, so
        // that a deletion can be seen in `urls`.
        QPointer<PictureShowWin> viewer = new PictureShowWin(GlobalConstant::myThirdWin, urls, 1, [&](int index) {
            deleted.append(index);
            urls->removeAt(index);
        });
        tap(centreOf(viewer->mDelete));
        QCOMPARE(onStage<ConfirmWin>().size(), 1);
        ConfirmWin* question = onStage<ConfirmWin>().first();
        QCOMPARE(question->message(), QStringLiteral("即将删除该图片，你是否继续？"));
        m_app->click(question->mConfirmCancel());
        // Declining the question must leave both the list and the viewer as they were.
        QVERIFY(deleted.isEmpty());
        QVERIFY(!viewer->isReleased());

        tap(centreOf(viewer->mDelete));
        m_app->click(onStage<ConfirmWin>().first()->mConfirmOK());
        // The index handed over is the one on show when delete was tapped. Starting at 1 tells it
        // apart from a default of 0.
        QCOMPARE(deleted, QList<int>{1});
        QCOMPARE(urls->size(), 1);
        QVERIFY(viewer.isNull() || viewer->isReleased());
    }

    void backKeyClosesTheViewer()
    {
        QPointer<PictureShowWin> viewer =
            new PictureShowWin(GlobalConstant::myThirdWin, std::make_shared<QStringList>(QStringList{QString()}));
        BackKeyRules::apply();
        // The window closes with an animation on the fixture's clock, so it leaves the layer only
        // after that time has passed.
        m_app->clock().advance(LayerWin::CLOSE_MS + 20);
        QVERIFY(viewer.isNull() || viewer->isReleased());
        QCOMPARE(GlobalConstant::myThirdWin->numChildren(), 0);
    }
};

// Supplies main(). The moc include after it is needed because the class with Q_OBJECT is defined
// in this .cpp.
QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"

// Taking a photo: the chooser's camera button, the viewfinder over the camera
// double, and the still on its way through the picture upload.
#include "AppFixture.h"
#include "FakeCamera.h"
#include "FakeMediaPicker.h"
#include "ScriptedHttpServer.h"

#include "display/Picture.h"
#include "display/TouchArea.h"
#include "loading/LoadingInfoMC.h"
#include "media/FrameConverter.h"
#include "media/QtCamera.h"
#include "static/AlertWin.h"
#include "static/CameraWin.h"
#include "static/GlobalConstant.h"
#include "static/media/ViewfinderWin.h"
#include "static/net/PictureUpload.h"
#include "win/thirdWin/ThirdLayerWin.h"

#include <QBuffer>
#include <QCameraDevice>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QMediaDevices>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QVideoFrame>
#include <QtTest>

#include <memory>

namespace {

const QString AddPicture = QStringLiteral("/quorina/add_picture.php");
// The scripted upload reply names this address, and m_uploaded must end up equal to it.
const QString StoredUrl = QStringLiteral("http://127.0.0.1:9/stored.jpg");

// Alerts are children of the stage. A closed one can stay in the child list until it is deleted,
// so released ones are left out.
QStringList alertTexts()
{
    QStringList texts;
    for (Node* child : GlobalConstant::myStage->children())
        if (auto* alert = qobject_cast<AlertWin*>(child); alert && !alert->isReleased())
            texts.append(alert->message());
    return texts;
}

// Gives screen coordinates, which is what the fixture's click() takes when it gets a point.
QPointF centreOf(const Node* node)
{
    return node->mapToScreen(node->localBounds().center());
}

// What a phone's camera held upright might show: a 3:4 portrait frame of soft light and shapes.
QImage liveFrame()
{
    QImage frame(960, 1280, QImage::Format_RGB32);
    QPainter painter(&frame);
    QLinearGradient light(0, 0, 960, 1280);
    light.setColorAt(0, QColor(0xd8, 0xe4, 0xe8));
    light.setColorAt(1, QColor(0x6f, 0x86, 0x8f));
    painter.fillRect(frame.rect(), light);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf4, 0xf1, 0xea));
    painter.drawRoundedRect(QRectF(200, 420, 560, 640), 28, 28);
    painter.setBrush(QColor(0x1f, 0x8f, 0x8a));
    painter.drawEllipse(QPointF(720, 260), 110, 110);
    return frame;
}

} // namespace

// Each test starts from the chooser that makeChooser() builds and presses its camera button. A
// finished still comes back through the chooser's callback, which notes the file in m_files and
// starts the upload to the scripted server. An ending without a photo must leave both m_files and
// the server's list of requests empty.
class TestCamera : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_f = std::make_unique<AppFixture>(QSize(720, 1280));
        // All three base addresses lead to the scripted server, so no request of the application
        // goes elsewhere.
        GlobalConstant::configure(m_server.baseUrl(), m_server.baseUrl(), m_server.baseUrl());
        GlobalConstant::myDoctorID = QStringLiteral("7");
        m_server.clear();
        m_server.json(AddPicture,
                      QJsonDocument(QJsonObject{{"result", 1}, {"id", 9}, {"picture", StoredUrl}}).toJson());
        // A new camera for each test, so its count of starts and its pending still begin empty.
        m_camera = std::make_unique<FakeCamera>();
        m_cameraInstalled = Camera::slot.install(m_camera.get());
        m_pickerInstalled = MediaPicker::slot.install(&m_picker);
        // Has to come before the next line, which takes the layer from GlobalConstant as the
        // parent of the caller.
        m_f->stage()->addChild(new ThirdLayerWin());
        // Plays the page that asked for a photo. The chooser and the upload are tied to its
        // lifetime, and removing it is the "caller closed" ending.
        m_caller = new Node(GlobalConstant::myThirdWin);
        m_files.clear();
    }

    void cleanup()
    {
        // Lets work under way finish while the application and the doubles it talks to still
        // exist.
        AppFixture::settled();
        // The picker is one object for all tests, so a pick still open is cancelled here and does
        // not reach into the next test.
        m_picker.answer({MediaPicker::Outcome::Cancelled, {}});
        // Both slots are emptied before the camera is destroyed, since they would otherwise keep a
        // pointer to it. The application goes before the camera too, because its windows may still
        // refer to it.
        m_pickerInstalled.uninstall();
        m_cameraInstalled.uninstall();
        m_f.reset();
        m_camera.reset();
    }

    void photoGoesThroughTheUpload()
    {
        ViewfinderWin* finder = openViewfinder();
        QVERIFY(finder);
        QCOMPARE(finder->parentNode(), static_cast<Node*>(GlobalConstant::myThirdWin.data()));
        // With a camera of its own available, the application opens its viewfinder and does not
        // launch the picker.
        QVERIFY(m_picker.launches().isEmpty());
        QVERIFY(m_camera->isStarted());
        m_camera->sendFrame(liveFrame());
        m_f->saveScreenshot(QStringLiteral("viewfinder.png"));

        // The live picture is fitted whole above the bar: a 3:4 frame as wide as the screen.
        const QRectF box = finder->mView->localBounds();
        QCOMPARE(box, QRectF(0, 0, 720, 1280 - ViewfinderWin::BAR_HEIGHT));
        const QQuickItem* view = finder->mView->item();
        // The frame is 960 x 1280. Fitted to 720 wide it shrinks by 0.75, which makes it 720 x
        // 960.
        QCOMPARE(view->property("paintedWidth").toReal(), 720.0);
        QCOMPARE(view->property("paintedHeight").toReal(), 960.0);

        m_f->click(centreOf(finder->mShutter));
        // The second press comes while the first still is pending and must not ask for another.
        // The single entry in m_files and the single request below depend on that.
        m_f->click(centreOf(finder->mShutter));
        QCOMPARE(m_camera->pendingStill(), ViewfinderWin::stillFile());
        QVERIFY(m_camera->finishStill(QSize(4000, 3000)));
        // m_closedFirst is set inside the chooser's callback, so it tells the order of closing and
        // handing on, not just the final state.
        QVERIFY2(m_closedFirst, "the viewfinder closed before the still was handed on");
        QCOMPARE(m_files, QStringList{ViewfinderWin::stillFile()});
        QVERIFY(!m_camera->isStarted());

        // The request is sent some time after finishStill() returns. Waiting for its arrival first
        // keeps settled() from finding nothing to wait for.
        QVERIFY(AppFixture::waitFor([this] { return !requestsFor(AddPicture).isEmpty(); }));
        QVERIFY(AppFixture::settled());
        const QList<ScriptedHttpServer::Request> sent = requestsFor(AddPicture);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("PUT"));
        QBuffer body;
        body.setData(sent.first().body);
        QImageReader jpeg(&body);
        // The buffer has no file name, so the format is found from the bytes that were sent.
        QCOMPARE(jpeg.format(), QByteArray("jpeg"));
        // 4000 x 3000 is reduced to 720 wide: the factor is 0.18, and 3000 * 0.18 = 540.
        QCOMPARE(jpeg.size(), QSize(720, 540));
        QCOMPARE(m_uploaded, StoredUrl);
        QVERIFY(alertTexts().isEmpty());
    }

    void viewfinderEndsWithoutAPhoto_data()
    {
        // The text picks the branch in the test, and an unknown text would fall into "caller
        // closed". An empty alert means that no alert may appear.
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("alert");
        QTest::newRow("cancel") << "cancel" << QString();
        QTest::newRow("camera fails to open") << "open fails" << CameraWin::NO_CAMERA;
        QTest::newRow("still fails") << "still fails" << CameraWin::NO_CAMERA;
        QTest::newRow("back key") << "dispose" << QString();
        QTest::newRow("caller closed") << "caller closed" << QString();
    }
    void viewfinderEndsWithoutAPhoto()
    {
        QFETCH(QString, ending);
        QFETCH(QString, alert);
        // Some endings may delete the window before the checks, so it is held by a guarded
        // pointer.
        const QPointer<ViewfinderWin> finder = openViewfinder();
        QVERIFY(finder);
        m_camera->sendFrame(liveFrame());
        if (ending == QLatin1String("cancel")) {
            m_f->click(centreOf(finder->mCancel));
        } else if (ending == QLatin1String("open fails")) {
            m_camera->fail();
        } else if (ending == QLatin1String("still fails")) {
            m_f->click(centreOf(finder->mShutter));
            m_camera->fail();
        } else if (ending == QLatin1String("dispose")) {
            finder->Dispose();
        } else {
            // A still is under way when the caller goes, so closing must also drop the answer to
            // it.
            m_f->click(centreOf(finder->mShutter));
            m_caller->removeFromParent();
        }
        QVERIFY2(finder.isNull() || finder->isReleased(), "the viewfinder closed");
        QVERIFY(!m_camera->isStarted());
        QCOMPARE(alertTexts(), alert.isEmpty() ? QStringList() : QStringList{alert});
        // Whatever the camera still reports is heard by nobody.
        QVERIFY(!m_camera->finishStill(QSize(800, 600)));
        // The signal is sent by hand because finishStill() has just refused: with the viewfinder
        // closed there is no still to finish.
        emit m_camera->stillSaved(ViewfinderWin::stillFile());
        m_camera->sendFrame(liveFrame());
        QVERIFY(m_files.isEmpty());
        QVERIFY(AppFixture::settled());
        QVERIFY(requestsFor(AddPicture).isEmpty());
    }

    void noCameraSaysSo()
    {
        m_camera->setAvailable(false);
        // The picker's camera source is switched off as well, so neither way to a photo is left.
        m_picker.setAvailable(MediaPicker::Source::Camera, false);
        auto* chooser = makeChooser();
        m_f->click(centreOf(chooser->mCamera));
        // The alert comes from asking for availability; the camera is never started to find out.
        QCOMPARE(m_camera->starts(), 0);
        QCOMPARE(alertTexts(), QStringList{CameraWin::NO_CAMERA});
        // A released viewfinder may still be among the children, so being released counts as
        // closed.
        for (Node* child : GlobalConstant::myThirdWin->children())
            QVERIFY(!qobject_cast<ViewfinderWin*>(child) || child->isReleased());
    }

    // This machine's camera through Qt Multimedia: with none attached, the chooser says so.
    void thisMachinesCamera()
    {
        QtCamera camera;
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("a camera is attached here: the path without one is not seen");
        QVERIFY(!camera.isAvailable());
        int failures = 0;
        connect(&camera, &Camera::failed, this, [&failures] { ++failures; });
        camera.start();
        // Read before the event loop turns again, so a failure reported from within start() would
        // already show as 1.
        QCOMPARE(failures, 0); // reported later, never inside start()
        QVERIFY(AppFixture::waitFor([&failures] { return failures == 1; }));

        // The real camera takes the fake one's place in the slot for the rest of this test.
        const auto installed = Camera::slot.install(&camera);
        m_picker.setAvailable(MediaPicker::Source::Camera, false);
        m_f->click(centreOf(makeChooser()->mCamera));
        QCOMPARE(alertTexts(), QStringList{CameraWin::NO_CAMERA});
        QVERIFY(!findViewfinder());
    }

    // Live frames are converted on a pool thread: the interface keeps turning meanwhile.
    void framesConvertOffTheInterfaceThread()
    {
        // Written on the pool thread and read on the test's thread, hence atomic.
        std::atomic<QThread*> convertedOn = nullptr;
        FrameConverter converter(nullptr, [&convertedOn](const QVideoFrame& frame) {
            convertedOn = QThread::currentThread();
            QThread::msleep(150);
            return QImage(frame.size(), QImage::Format_RGB32);
        });
        QList<QSize> shown;
        // The receiver is this object, so Qt runs the lambda on the test's thread and the list
        // needs no lock.
        connect(&converter, &FrameConverter::converted, this, [&shown](const QImage& p) { shown.append(p.size()); });
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(10);
        converter.submit(videoFrame(QSize(64, 48)));
        QVERIFY(AppFixture::waitFor([&shown] { return !shown.isEmpty(); }));
        // A 10 ms ticker can fire about 15 times during the 150 ms conversion. Five leaves room
        // for a slow machine, while a conversion on this thread would hold the ticker back.
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QVERIFY(convertedOn.load() && convertedOn.load() != QThread::currentThread());
        QCOMPARE(shown, QList<QSize>{QSize(64, 48)});
    }

    // A slow conversion shows the newest frame next, not every frame in turn; a reset
    // drops both the waiting frame and the one under way.
    void slowConversionShowsTheNewestFrame()
    {
        // Each conversion needs one permit, so the test decides how many can finish.
        QSemaphore go;
        FrameConverter converter(nullptr, [&go](const QVideoFrame& frame) {
            go.acquire();
            return QImage(frame.size(), QImage::Format_RGB32);
        });
        QList<int> shown;
        connect(&converter, &FrameConverter::converted, this,
                [&shown](const QImage& picture) { shown.append(picture.width()); });
        // The width marks the frame. 10 goes under way at once, then 20 and 30 are each replaced
        // while waiting, and 40 remains.
        for (const int width : {10, 20, 30, 40})
            converter.submit(videoFrame(QSize(width, 8)));
        go.release(2);
        QVERIFY(AppFixture::waitFor([&shown] { return shown.size() == 2; }));
        QCOMPARE(shown, (QList<int>{10, 40}));

        converter.submit(videoFrame(QSize(50, 8))); // under way
        converter.submit(videoFrame(QSize(60, 8))); // waiting
        converter.reset();
        // One permit lets the dropped frame 50 finish and the other serves 70. Had 60 been
        // converted as well, it would have used up the second permit and 70 would never appear.
        go.release(2);
        converter.submit(videoFrame(QSize(70, 8)));
        QVERIFY(AppFixture::waitFor([&shown] { return shown.size() == 3; }));
        // Gives a late result of 50 or 60 time to show up before the final comparison.
        QTest::qWait(50);
        QCOMPARE(shown, (QList<int>{10, 40, 70}));
    }

private:
    // The pixels are left unset, since the converters in these tests read only the size.
    static QVideoFrame videoFrame(QSize size)
    {
        QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRA8888));
        return frame;
    }

    CameraWin* makeChooser()
    {
        const QPointer<Node> caller = m_caller;
        return new CameraWin(GlobalConstant::myThirdWin, m_caller->lifetime(), [this](const QString& file) {
            m_files.append(file);
            // Must be noted before the upload starts, at the moment the file is handed over.
            m_closedFirst = !findViewfinder();
            PictureUpload::start(
                file, PictureUpload::toColumn(), m_caller->lifetime(),
                [this](const ColumnReplies::StoredPicture& reply) {
                    // A reply without a picture is noted as an empty text, which differs from
                    // StoredUrl and so fails the comparison.
                    m_uploaded = reply.picture ? reply.picture->url : QString();
                },
                PictureUpload::DecodeFailure::Toast);
        });
    }

    static ViewfinderWin* findViewfinder()
    {
        for (Node* child : GlobalConstant::myThirdWin->children())
            if (auto* finder = qobject_cast<ViewfinderWin*>(child); finder && !finder->isReleased())
                return finder;
        return nullptr;
    }

    // Returns null when the press opened no viewfinder, so callers check the result before using
    // it.
    ViewfinderWin* openViewfinder()
    {
        m_f->click(centreOf(makeChooser()->mCamera));
        return findViewfinder();
    }

    QList<ScriptedHttpServer::Request> requestsFor(const QString& path) const
    {
        QList<ScriptedHttpServer::Request> found;
        for (const ScriptedHttpServer::Request& request : m_server.received())
            if (request.path() == path)
                found.append(request);
        return found;
    }

    std::unique_ptr<AppFixture> m_f;
    ScriptedHttpServer m_server;
    std::unique_ptr<FakeCamera> m_camera;
    FakeMediaPicker m_picker;
    ServiceSlot<Camera>::Installed m_cameraInstalled;
    ServiceSlot<MediaPicker>::Installed m_pickerInstalled;
    Node* m_caller = nullptr;
    QStringList m_files;
    bool m_closedFirst = false;
    QString m_uploaded;
};

QTEST_MAIN(TestCamera)
#include "tst_camera.moc"

#pragma once

#include "FakeApplication.h"
#include "FakeLiveSocket.h"
#include "MemoryCredentialStore.h"
#include "RecordingHttp.h"
#include "RecordingSystemBrowser.h"
#include "RecordingWebViewFactory.h"
#include "display/Stage.h"
#include "text/QtNativeTextFieldFactory.h"
#include "time/ManualScheduler.h"

#include "static/GetNetData.h"
#include "static/net/TypedReply.h"

#include <QJsonObject>
#include <QQuickWindow>

#include <memory>
#include <optional>

class QScreen;

// An offscreen window with the display tree, manual time and the real
// transport, wired into GlobalConstant as the app wires them at start.
// Tests advance time with clock().advance(ms) and pump network events with
// waitFor(...). The platform doubles stand in for the application object,
// the system browser, web views, the protected storage and the live channel's
// transport (the test plays the server's frames); text fields are the real Qt Quick ones.
class AppFixture {
public:
    // `display` puts the window on that screen (its device-pixel ratio); the primary one by default.
    // A valid `clockStart` is the phone's time at the start (else ManualScheduler's default).
    explicit AppFixture(QSize screen = QSize(720, 1280), QScreen* display = nullptr, const QDateTime& clockStart = {});
    ~AppFixture();

    ManualScheduler& clock() { return *m_clock; }
    Stage* stage() { return m_stage; }
    QQuickWindow& window() { return *m_window; }
    FakeApplication& app() { return *m_app; }
    RecordingSystemBrowser& browser() { return *m_browser; }
    RecordingWebViewFactory& webViews() { return *m_webViews; }
    MemoryCredentialStore& credentials() { return *m_credentials; }
    RecordingHttp& http() { return *m_http; }
    FakeLiveSocket& live() { return *m_live; }

    // Clicks at a point in screen pixels. A finger lands on a drawn screen: what
    // changes before each frame (lists cull rows outside their mask, so those take
    // no touches) is brought up to date first, as the frame after a scroll would.
    void click(QPointF screen);
    void press(QPointF screen);
    void move(QPointF screen);
    void release(QPointF screen);
    // One wheel or touchpad event at a point in screen pixels, sent to the window as
    // the system sends it: `angle` in eighths of a degree (120 a notch), `pixels` from a touchpad.
    void wheel(QPointF screen, QPoint angle, QPoint pixels = {}, Qt::ScrollPhase phase = Qt::NoScrollPhase,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Clicks the centre of a node.
    void click(const class Node* node);
    // Lets the system's double-click time pass: a tap on the spot of a button that
    // closed its window is, before that, the second half of a double tap, which the spot takes.
    void letDoubleTapTimePass();

    // Runs the event loop (network replies) until `done` holds or `ms` of real time pass.
    static bool waitFor(const std::function<bool()>& done, int ms = 5000);
    // Delivers pending deletions.
    static void flushDeletes();
    // Hands `input` (a field's focus item) `text` as an input method commits it: a paste.
    static void paste(QQuickItem* input, const QString& text);
    // Waits until no request to the data server is in flight.
    static bool settled(int ms = 5000);
    // Sends one request of a typed endpoint through `send` and waits for its parsed answer;
    // nullopt when it failed.
    template <class Reply>
    static std::optional<Reply> ask(const std::function<void(Lifetime, ReplyOk<Reply>, GetNetData::Fail)>& send)
    {
        std::optional<Reply> answer;
        askUntilDone([&](Lifetime life, const std::function<void()>& done) {
            send(
                life,
                [&answer, done](const Reply& reply) {
                    answer = reply;
                    done();
                },
                done);
        });
        return answer;
    }
    // Sends one request of a typed endpoint through `send` and waits for its answer: the reply as
    // the server sent it, for checks against the server's own members; an empty object when it failed.
    template <class Reply>
    static QJsonObject askRaw(const std::function<void(Lifetime, ReplyOk<Reply>, GetNetData::Fail)>& send)
    {
        return rawAnswer([&send](Lifetime life, const std::function<void()>& ok, const GetNetData::Fail& fail) {
            send(
                life, [ok](const Reply&) { ok(); }, fail);
        });
    }
    // Sends through `send`, whose `ok` runs on success, and waits; the reply as the server sent it,
    // an empty object when the request failed.
    static QJsonObject
    rawAnswer(const std::function<void(Lifetime, const std::function<void()>& ok, const GetNetData::Fail&)>& send);
    // Saves the window as DIR/name when TSR_SCREENSHOT_DIR is set (pictures for the README).
    void saveScreenshot(const QString& name);

private:
    // Runs `send` with a lifetime that lasts until `send`'s callback `done` runs or the wait of
    // waitFor ends; callbacks tied to it are silent after that.
    static void askUntilDone(const std::function<void(Lifetime, const std::function<void()>& done)>& send);
    void prepareFrame();

    std::unique_ptr<ManualScheduler> m_clock;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<RecordingHttp> m_http;
    std::unique_ptr<FakeLiveSocket> m_live;
    std::unique_ptr<FakeApplication> m_app;
    std::unique_ptr<RecordingSystemBrowser> m_browser;
    std::unique_ptr<RecordingWebViewFactory> m_webViews;
    std::unique_ptr<MemoryCredentialStore> m_credentials;
    std::unique_ptr<QtNativeTextFieldFactory> m_textFields;
    // Installed for the fixture's life: after it, no test sees its doubles.
    ServiceSlot<Scheduler>::Installed m_clockInstalled;
    ServiceSlot<Http>::Installed m_httpInstalled;
    ServiceSlot<LiveSocket>::Installed m_liveInstalled;
    ServiceSlot<Application>::Installed m_appInstalled;
    ServiceSlot<SystemBrowser>::Installed m_browserInstalled;
    ServiceSlot<WebViewFactory>::Installed m_webViewsInstalled;
    ServiceSlot<CredentialStore>::Installed m_credentialsInstalled;
    ServiceSlot<NativeTextFieldFactory>::Installed m_textFieldsInstalled;
    Stage* m_stage = nullptr;
};

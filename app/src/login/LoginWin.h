#pragma once

#include "display/Node.h"
#include "login/LoginFields.h"
#include "time/Subscription.h"
#include "time/Timer.h"
#include "time/TweenHandle.h"

#include <QString>

#include <memory>

class FlipNode;
struct LoginReply;
class NativeTextField;
class TouchArea;

// The login screen: a panel that flips into place, two native fields for the
// account name and password, and the remembered sign-in, which is sent at
// once when both of its texts are there. It lies above the backdrop and the
// main frame, which each attempt slides in behind the panel.
class LoginWin : public Node, public LoginFields {
    Q_OBJECT
public:
    static constexpr int INTRO_FRAMES = 52;
    static constexpr int INTRO_FPS = 30;
    static constexpr int FLIP_FIRST_FRAME = 22;
    static constexpr int FLIP_LAST_FRAME = 36;
    static constexpr qint64 READY_CHECK_MS = 2000;
    static constexpr qint64 SLIDE_MS = 200;
    // The panel's layout box, centred on the screen.
    static constexpr double PANEL_WIDTH = 500;
    static constexpr double PANEL_HEIGHT = 99.25;
    // Where the native fields sit, in the panel's design units.
    static constexpr double FIELD_X = 110;
    static constexpr double UID_FIELD_Y = 27;
    static constexpr double PWD_FIELD_Y = 130;
    static constexpr double FIELD_WIDTH = 300;
    static constexpr double KEYBOARD_LIFT = 200;

    // Puts itself on the stage, into GlobalConstant::myLoginWin, and decides
    // between automatic and manual sign-in.
    LoginWin();

    void initNativeText() override;
    void clearNativeText() override;

    // Rotation of the panel about the horizontal axis in a frame of the intro.
    [[nodiscard]] static double introFlip(int frame);
    [[nodiscard]] int introFrame() const { return m_frame; }
    [[nodiscard]] bool introEnded() const { return m_frame >= INTRO_FRAMES; }
    // The toast for missing input, or an empty text when both are given.
    [[nodiscard]] static QString missingInput(const QString& user, const QString& password);

    TouchArea* loginbn = nullptr;
    TouchArea* regbn = nullptr;
    TouchArea* fwbn = nullptr;
    TouchArea* mLoginService = nullptr;
    FlipNode* mPanel = nullptr;
    // Owned by m_fields while the form shows them; null otherwise.
    NativeTextField* txtUID = nullptr;
    NativeTextField* txtPWD = nullptr;
    QString myUserName;
    QString myPassword;
    // False while a sign-in with the remembered or typed texts is under way
    // or done; true again after a refusal, when the form must come back.
    bool isNeedLogin = true;
    double saveY = 0;
    double uidY = 0;
    double pwdY = 0;
    // The readiness check: every READY_CHECK_MS until the intro has ended.
    Timer timer{lifetime(), READY_CHECK_MS};

protected:
    void onRemoved() override;

private:
    void buildPanel();
    void buildInputRow(double fieldY, const QString& icon);
    void buildLoginButton();
    void buildLinks();
    TouchArea* makeLink(const QString& text, double y, Qt::Alignment side);
    void buildAgreement(double y);

    void playIntro();
    void stepIntro();
    void showIntroFrame(int frame);
    void onReadyCheck();

    void readRememberedSignIn();
    void decideSignIn(const QString& user, const QString& password);
    void tryMakeReady();
    void makeFormReady();
    void setButtonsActive(bool on);

    NativeTextField* makeField(double panelY, bool masked, const QString& text, Node* mover, TweenHandle& moverSlide);
    void releaseFields();
    void slideForKeyboard(bool open);

    void onLoginPressed();
    void openPage(const QString& url);
    void sendLogin();
    void onLoginReply(const LoginReply& reply);
    void onLoginFailed();
    void rememberSignIn();
    void slideMainFormIn();
    void slideMainFormOut();

    Node* m_links = nullptr;
    // Stand-ins whose y the keyboard slide tweens; the native fields follow them.
    Node* m_uidMover = nullptr;
    Node* m_pwdMover = nullptr;
    // The movers' keyboard slides: a field made anew stops its mover's slide.
    TweenHandle m_uidSlide;
    TweenHandle m_pwdSlide;
    // The owner of the native fields; resetting it removes them.
    std::unique_ptr<QObject> m_fields;
    qint64 m_introStart = 0;
    Subscription m_introTicks;
    int m_frame = 0;
    // The form waits for input: the fields may be made and the buttons work.
    bool m_formReady = false;
    // The remembered sign-in is still being read.
    bool m_deciding = false;
    // A sign-in request is in flight: presses and links do nothing.
    bool m_attemptRunning = false;
    // The keyboard is open and the form is lifted above it.
    bool m_lifted = false;
};

/*
 * Runs the sign-in screen from its intro to the handover to the main form. Three things finish in
 * their own time: the intro, the read of a remembered sign-in, and a login attempt; each ends in
 * tryMakeReady, which makes the form usable once none stands in the way. A remembered password
 * skips the form and sends the login at once. The native text fields are not part of the node
 * tree, so they are created, hidden and released separately, with their texts kept in myUserName
 * and myPassword between times. A reply with a doctor id opens the account's services and removes
 * the screen; any other outcome brings the form back.
 */
#include "LoginWin.h"

#include "display/FlipNode.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "login/RememberedSignIn.h"
#include "main/MainBackground.h"
#include "main/MainForm.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/input/EntryLimit.h"
#include "static/net/Endpoints.h"
#include "static/net/KeptReplies.h"
#include "static/net/LiveChannel.h"
#include "static/net/OfflineState.h"
#include "static/net/TextFieldLimits.h"
#include "static/theme/Theme.h"
#include "store/AccountData.h"
#include "store/LocalStore.h"
#include "text/NativeTextField.h"
#include "time/Scheduler.h"
#include "time/Timer.h"
#include "time/Tween.h"
#include "win/BrowserWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// The panel's art around the fields, in its design units.
constexpr double CARD_TOP = -90;
// The card runs from -90 to 480. The button ends at 324, the links at 404 and the agreement at
// 474, so a taller row or link needs the offsets below it moved too.
constexpr double CARD_HEIGHT = 570;
constexpr double CARD_RADIUS = 24;
constexpr double ROW_X = 30;
constexpr double ROW_WIDTH = 440;
constexpr double ROW_HEIGHT = 88;
constexpr double ROW_ABOVE_FIELD = 10;
constexpr double ICON_SIZE = 40;
constexpr double ICON_X = 55;
constexpr double BUTTON_Y = 236;
constexpr double LINKS_Y = 340;
constexpr double LINK_HEIGHT = 64;
constexpr double LINK_PADDING = 10;
constexpr double AGREEMENT_Y = 410;

// Frames FLIP_FIRST_FRAME..FLIP_LAST_FRAME of the intro: the panel tips down into place, slowing as it lands.
constexpr std::array<double, 15> FLIP_DEGREES = {88,    75.88, 64.65, 54.33, 44.90, 36.37, 28.74, 22,
                                                 16.17, 11.23, 7.18,  4.04,  1.80,  0.45,  0};

void slideY(Node* node, double y)
{
    if (node)
        Tween::to(node, {{Prop::Y, y}}, LoginWin::SLIDE_MS, Ease::CubicIn);
}

Label* centredLabel(Node* parent, const QString& text, double size, const QColor& color, double width, double y)
{
    auto* label = new Label(text, size, color, parent);
    label->setPos((width - label->textWidth()) / 2, y);
    return label;
}

} // namespace

LoginWin::LoginWin()
{
    GlobalConstant::myLoginWin = this;
    if (GlobalConstant::myStage)
        GlobalConstant::myStage->addChild(this);
    const double scale = GlobalConstant::myScale;
    setScale(scale);
    setPos(GlobalConstant::myStageWidth / 2.0 - PANEL_WIDTH / 2 * scale,
           GlobalConstant::myStageHeight / 2.0 - PANEL_HEIGHT / 2 * scale);
    // The resting position. y() changes while the screen is lifted for the keyboard, so slides and
    // new fields are worked out from this value.
    saveY = y();
    buildPanel();
    // The movers draw nothing. A tween moves nodes, and a native field is none, so each field
    // copies the y of its mover.
    m_uidMover = new Node(this);
    m_pwdMover = new Node(this);

    timer.onTick = [this] { onReadyCheck(); };

    GlobalConstant::myShareObject = LocalStore::open(GlobalConstant::myShareObjectName);
    readRememberedSignIn();
    timer.start();
    playIntro();
}

// ---- Layout ----

void LoginWin::buildPanel()
{
    mPanel = new FlipNode(this);
    // The hinge is the middle of the card's top edge, so the panel swings down from there and not
    // about its centre.
    mPanel->setFlipOrigin(PANEL_WIDTH / 2, CARD_TOP);
    auto* card = new Rect(PANEL_WIDTH, CARD_HEIGHT, Theme::Card, mPanel);
    card->setRadius(CARD_RADIUS);
    card->setY(CARD_TOP);
    centredLabel(mPanel, QStringLiteral("医生登录"), Theme::FontTitle, Theme::Text, PANEL_WIDTH, CARD_TOP + 30)
        ->setBold(true);
    buildInputRow(UID_FIELD_Y, QStringLiteral("login-account.svg"));
    buildInputRow(PWD_FIELD_Y, QStringLiteral("login-lock.svg"));
    buildLoginButton();
    buildLinks();
}

void LoginWin::buildInputRow(double fieldY, const QString& icon)
{
    auto* row = new Rect(ROW_WIDTH, ROW_HEIGHT, Theme::Card, mPanel);
    row->setRadius(ROW_HEIGHT / 2);
    row->setBorder(2, Theme::Line);
    row->setPos(ROW_X, fieldY - ROW_ABOVE_FIELD);
    auto* picture = new Picture(QUrl(QStringLiteral("qrc:/icons/") + icon), ICON_SIZE, ICON_SIZE, mPanel);
    picture->setPos(ICON_X, row->y() + (ROW_HEIGHT - ICON_SIZE) / 2);
}

void LoginWin::buildLoginButton()
{
    loginbn = new TouchArea(ROW_WIDTH, ROW_HEIGHT, mPanel);
    loginbn->setPos(ROW_X, BUTTON_Y);
    // Inactive until makeFormReady, so a press during the intro does nothing.
    loginbn->setActive(false);
    auto* face = new Rect(ROW_WIDTH, ROW_HEIGHT, Theme::Brand, loginbn);
    face->setRadius(ROW_HEIGHT / 2);
    auto* label = centredLabel(loginbn, QStringLiteral("登录"), 34, Theme::TextOnBrand, ROW_WIDTH, 0);
    label->setBold(true);
    label->setY((ROW_HEIGHT - label->textHeight()) / 2);
    loginbn->onClick = [this] { onLoginPressed(); };
}

void LoginWin::buildLinks()
{
    m_links = new Node(mPanel);
    regbn = makeLink(QStringLiteral("注册账号"), LINKS_Y, Qt::AlignLeft);
    fwbn = makeLink(QStringLiteral("忘记密码"), LINKS_Y, Qt::AlignRight);
    regbn->onClick = [this] { openPage(GlobalConstant::nRegisterURL); };
    fwbn->onClick = [this] { openPage(GlobalConstant::nForgetPasswordURL); };
    buildAgreement(AGREEMENT_Y);
}

TouchArea* LoginWin::makeLink(const QString& text, double y, Qt::Alignment side)
{
    // The width is known only once the label has been measured. A text 120 wide gives a link of
    // 140, which on the right side starts at 30 + 440 - 140 = 330 and so ends level with the input
    // rows.
    auto* link = new TouchArea(0, LINK_HEIGHT, m_links);
    link->setActive(false);
    auto* label = new Label(text, Theme::FontSmall + 2, Theme::Brand, link);
    const double width = label->textWidth() + 2 * LINK_PADDING;
    link->setSize(width, LINK_HEIGHT);
    label->setPos(LINK_PADDING, (LINK_HEIGHT - label->textHeight()) / 2);
    link->setPos(side == Qt::AlignLeft ? ROW_X : ROW_X + ROW_WIDTH - width, y);
    return link;
}

void LoginWin::buildAgreement(double y)
{
    // Kept out of setButtonsActive: onReadyCheck activates it when the intro ends, even if a
    // remembered sign-in is under way, and openPage turns it away while an attempt runs.
    mLoginService = new TouchArea(0, LINK_HEIGHT, m_links);
    mLoginService->setActive(false);
    auto* lead = new Label(QStringLiteral("登录即表示同意"), Theme::FontTiny + 2, Theme::TextMuted, mLoginService);
    auto* name = new Label(QStringLiteral("《用户协议》"), Theme::FontTiny + 2, Theme::Brand, mLoginService);
    const double textY = (LINK_HEIGHT - lead->textHeight()) / 2;
    lead->setPos(0, textY);
    name->setPos(lead->textWidth(), textY);
    const double width = lead->textWidth() + name->textWidth();
    mLoginService->setSize(width, LINK_HEIGHT);
    mLoginService->setPos((PANEL_WIDTH - width) / 2, y);
    mLoginService->onClick = [this] { openPage(GlobalConstant::nAgreementURL); };
}

// ---- Intro and readiness ----

double LoginWin::introFlip(int frame)
{
    if (frame < FLIP_FIRST_FRAME)
        return FLIP_DEGREES.front();
    if (frame > FLIP_LAST_FRAME)
        return FLIP_DEGREES.back();
    // The table has 15 entries, so FLIP_LAST_FRAME must stay FLIP_FIRST_FRAME + 14; a longer range
    // would read past its end.
    return FLIP_DEGREES[std::size_t(frame - FLIP_FIRST_FRAME)];
}

void LoginWin::playIntro()
{
    m_introStart = Scheduler::instance()->now();
    // Drawn at once, so the panel isn't seen flat before the first tick.
    showIntroFrame(1);
    m_introTicks = Scheduler::instance()->addFrameListener(lifetime(), [this] { stepIntro(); });
}

void LoginWin::stepIntro()
{
    const qint64 elapsed = Scheduler::instance()->now() - m_introStart;
    // The frame follows the clock, so a slow device skips frames instead of stretching the intro.
    // At 25 frames a second, 400 ms gives 1 + 10 = frame 11; the minimum holds the last frame.
    const int frame = int(std::min<qint64>(INTRO_FRAMES, 1 + elapsed * INTRO_FPS / 1000));
    if (frame != m_frame)
        showIntroFrame(frame);
    if (introEnded())
        m_introTicks.reset();
}

void LoginWin::showIntroFrame(int frame)
{
    m_frame = frame;
    // Before the flip the panel is still edge-on; the links fade in once it has landed.
    mPanel->setAlpha(frame < FLIP_FIRST_FRAME ? 0 : 1);
    mPanel->setFlip(introFlip(frame));
    // Negative before the flip ends, hence the clamp; it reaches 1 exactly at INTRO_FRAMES.
    m_links->setAlpha(std::clamp(double(frame - FLIP_LAST_FRAME) / (INTRO_FRAMES - FLIP_LAST_FRAME), 0.0, 1.0));
}

void LoginWin::onReadyCheck()
{
    // The timer keeps ticking until the intro is over, then stops for good. decideSignIn takes a
    // stopped timer as the sign that this check has passed.
    if (!introEnded())
        return;
    timer.stop();
    mLoginService->setActive(true);
    tryMakeReady();
}

void LoginWin::tryMakeReady()
{
    // Safe to call early or repeatedly: whichever caller comes last, after the intro and the read,
    // finds all three conditions met.
    if (isNeedLogin && !m_deciding && introEnded())
        makeFormReady();
}

void LoginWin::makeFormReady()
{
    // Set first, since initNativeText makes no fields without it. After a refused attempt the
    // fields still exist, only hidden; initNativeText then returns at once and the setVisible
    // calls bring them back.
    m_formReady = true;
    initNativeText();
    txtUID->setVisible(true);
    txtPWD->setVisible(true);
    setButtonsActive(true);
}

void LoginWin::setButtonsActive(bool on)
{
    for (TouchArea* button : {loginbn, regbn, fwbn})
        button->setActive(on);
}

// ---- Remembered sign-in ----

void LoginWin::readRememberedSignIn()
{
    // Holds tryMakeReady back until the read has answered, so the form doesn't appear just before
    // a remembered sign-in takes over.
    m_deciding = true;
    RememberedSignIn::read(lifetime(), [this](const QString& user, const QString& password) {
        m_deciding = false;
        decideSignIn(user, password);
    });
}

void LoginWin::decideSignIn(const QString& user, const QString& password)
{
    if (!password.isEmpty()) {
        myUserName = user;
        myPassword = password;
        // Keeps the readiness check from putting native fields over the main form while this login
        // runs; onLoginFailed sets it again.
        isNeedLogin = false;
        slideMainFormIn();
        sendLogin();
    } else if (!timer.isRunning()) {
        // The readiness check passed while the read was still under way.
        tryMakeReady();
    }
}

void LoginWin::rememberSignIn()
{
    RememberedSignIn::remember(myUserName, myPassword);
}

// ---- Native fields ----

void LoginWin::initNativeText()
{
    // Outside "waiting for input" the fields are made by the readiness step, with the texts kept here.
    if (!m_formReady || txtUID)
        return;
    // One parent object for both fields, so that resetting it in releaseFields removes them
    // together.
    m_fields = std::make_unique<QObject>();
    txtPWD = makeField(PWD_FIELD_Y, true, myPassword, m_pwdMover, m_pwdSlide);
    txtPWD->setAccessibleName(QStringLiteral("密码"));
    // The resting y in stage pixels, from which slideForKeyboard works out its targets.
    pwdY = txtPWD->y();
    txtUID = makeField(UID_FIELD_Y, false, myUserName, m_uidMover, m_uidSlide);
    txtUID->setAccessibleName(QStringLiteral("账户名"));
    uidY = txtUID->y();
    // Enter in the last field presses 登录.
    connect(txtPWD, &NativeTextField::submitted, this, [this] {
        if (loginbn->isActive())
            loginbn->onClick();
    });
}

NativeTextField* LoginWin::makeField(double panelY, bool masked, const QString& text, Node* mover,
                                     TweenHandle& moverSlide)
{
    const double scale = GlobalConstant::myScale;
    NativeTextField* field = NativeTextFieldFactory::instance()->create(m_fields.get());
    // Rounded up before the fixed addition: at a scale of 1.25, 37.5 becomes 38 and the size 44.
    field->setFontSize(int(std::ceil(30 * scale)) + 6);
    field->setPassword(masked);
    EntryLimit::cap(field, masked ? TextFieldLimits::PASSWORD : TextFieldLimits::USER_NAME);
    // The field lies outside the scaled tree, so panel units are converted to stage pixels here.
    // The height uses saveY, so a field made during a slide still gets its resting place.
    field->setGeometry(x() + FIELD_X * scale, saveY + panelY * scale, FIELD_WIDTH * scale);
    field->setText(text);
    field->setVisible(true);
    // A slide left over from the previous field would carry the new one away, so it is stopped
    // before the mover is set. The connection comes after that and has the field as its context,
    // so it ends with the field while the mover lives on.
    moverSlide.stop();
    mover->setY(field->y());
    connect(mover, &Node::geometryChanged, field, [field, mover] { field->setY(mover->y()); });
    connect(field, &NativeTextField::keyboardOpened, this, [this] { slideForKeyboard(true); });
    connect(field, &NativeTextField::keyboardClosed, this, [this] { slideForKeyboard(false); });
    return field;
}

void LoginWin::clearNativeText()
{
    // With no fields the kept texts are already the latest, and reading them again isn't possible.
    if (!txtUID)
        return;
    myUserName = txtUID->text();
    myPassword = txtPWD->text();
    releaseFields();
    // The keyboard goes with its field; a removed field can no longer report that.
    if (m_lifted)
        slideForKeyboard(false);
}

void LoginWin::releaseFields()
{
    m_fields.reset();
    // The pointers double as the test for whether fields exist, so they must be cleared along with
    // their owner.
    txtUID = nullptr;
    txtPWD = nullptr;
}

void LoginWin::slideForKeyboard(bool open)
{
    m_lifted = open;
    // Targets are absolute, resting place minus d, so a reversed or repeated slide ends in the
    // right place. With a lift of 100 and a scale of 1.5, everything goes up 150 pixels, and d = 0
    // brings it back.
    const double d = open ? KEYBOARD_LIFT * GlobalConstant::myScale : 0;
    slideY(GlobalConstant::myMainBg, -d);
    slideY(this, saveY - d);
    // The handles are kept so that makeField can stop these slides. Duration and easing match
    // slideY, which keeps the fields level with their rows.
    if (m_uidMover)
        m_uidSlide = Tween::start(m_uidMover, {{Prop::Y, uidY - d}}, SLIDE_MS, Ease::CubicIn);
    if (m_pwdMover)
        m_pwdSlide = Tween::start(m_pwdMover, {{Prop::Y, pwdY - d}}, SLIDE_MS, Ease::CubicIn);
}

// ---- Sign-in ----

QString LoginWin::missingInput(const QString& user, const QString& password)
{
    // Both empty is tested first; otherwise the message would name only the account.
    if (user.isEmpty() && password.isEmpty())
        return QStringLiteral("请输入账户名和密码");
    if (user.isEmpty())
        return QStringLiteral("请输入账户名");
    if (password.isEmpty())
        return QStringLiteral("请输入密码");
    return {};
}

void LoginWin::onLoginPressed()
{
    // The button stays active during an attempt, and Enter reaches this method through the same
    // handler, so a second press has to end here.
    if (m_attemptRunning)
        return;
    const QString user = txtUID ? txtUID->text() : myUserName;
    const QString password = txtPWD ? txtPWD->text() : myPassword;
    if (const QString missing = missingInput(user, password); !missing.isEmpty()) {
        CommonInfoBall::show(missing);
        return;
    }
    // Until makeFormReady runs again, initNativeText makes no fields, so a dialog closing during
    // the attempt can't bring them up over the main form.
    m_formReady = false;
    slideMainFormIn();
    if (txtUID) {
        // Hidden, not released, so a refusal can show them again with what was typed.
        txtUID->setVisible(false);
        txtPWD->setVisible(false);
    }
    myUserName = user;
    myPassword = password;
    sendLogin();
}

void LoginWin::sendLogin()
{
    m_attemptRunning = true;
    Endpoints::doctorLogin(
        myUserName, myPassword, lifetime(), [this](const LoginReply& reply) { onLoginReply(reply); },
        [this] { onLoginFailed(); });
}

void LoginWin::onLoginReply(const LoginReply& reply)
{
    m_attemptRunning = false;
    // Without the doctor's id nobody is signed in: the form comes back as after a refusal, with its word.
    if (!reply.doctorId) {
        // A refusal is a reply like any other, so it is turned into a failure here, after its text
        // has been shown.
        CommonInfoBall::show(reply.refusal);
        onLoginFailed();
        return;
    }
    // The id goes first because the account data is entered with it.
    GlobalConstant::myDoctorID = *reply.doctorId;
    AccountData::enter(GlobalConstant::myDoctorID);
    OfflineState::hub().reset();
    KeptReplies::announceSignIn();
    LiveChannel::open();
    rememberSignIn();
    removeFromParent();
    if (GlobalConstant::myMainBg)
        GlobalConstant::myMainBg->removeFromParent();
    // Cleared before clearNativeText, which may start a keyboard slide; slideY skips a null
    // background.
    GlobalConstant::myMainBg = nullptr;
    clearNativeText();
    if (MainForm* form = GlobalConstant::myMainForm) {
        // An earlier refusal may have left the form invisible through slideMainFormOut.
        form->setVisible(true);
        form->getDoctorInfo();
    }
}

void LoginWin::onLoginFailed()
{
    m_attemptRunning = false;
    // Also ends a remembered sign-in that failed: from now on the user has to type. If the intro
    // is still running, tryMakeReady does nothing and onReadyCheck makes the form later.
    isNeedLogin = true;
    slideMainFormOut();
    tryMakeReady();
}

void LoginWin::slideMainFormIn()
{
    MainForm* form = GlobalConstant::myMainForm;
    if (!form)
        return;
    form->initMainForm();
    Tween::to(form, {{Prop::X, 0}, {Prop::Alpha, 1}}, SLIDE_MS, Ease::CubicIn);
}

void LoginWin::slideMainFormOut()
{
    MainForm* form = GlobalConstant::myMainForm;
    if (!form)
        return;
    // Hidden at once, so the login form is not covered while the tween takes the frame back to the
    // right edge, where the next slideMainFormIn starts.
    form->setVisible(false);
    Tween::to(form, {{Prop::X, double(GlobalConstant::myStageWidth)}, {Prop::Alpha, 0}}, SLIDE_MS, Ease::CubicIn);
}

void LoginWin::openPage(const QString& url)
{
    if (m_attemptRunning)
        return;
    // The fields would float above the page, so they go first, with their texts kept for their
    // return.
    clearNativeText();
    // No page opened (one is already open, or no layer yet): the fields come straight back.
    if (!BrowserWin::open(GlobalConstant::myTopmostMc.data(), url, BrowserWin::Navigation::Shown))
        initNativeText();
}

// ---- Removal ----

void LoginWin::onRemoved()
{
    setAlpha(0);
    // Unlike clearNativeText, this keeps no texts and starts no slide, as the screen is going
    // away.
    releaseFields();
}

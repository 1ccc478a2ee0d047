/*
 * Builds the three input panels of a dialog and slides them in and out below one another's place.
 * All y values count from the footer's top, so FOOTER_H is the screen's bottom and negative values
 * lie higher up. Typing runs rejustText(), which sets the field's height and then calls
 * rejustTextPostion() to place the panel; a keyboard change needs only the second. Button clicks
 * go to switchMode() or out through the callbacks, and coverChanged() tells listeners to read
 * coveredHeight() again.
 */
#include "DialogFooter.h"

#include "display/Accessibility.h"
#include "display/Frames.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TextEntry.h"

#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/EntryLimit.h"
#include "static/net/TextFieldLimits.h"
#include "static/theme/Theme.h"
#include "text/SoftKeyboard.h"
#include "time/Tween.h"
#include <QQuickItem>

#include <algorithm>

namespace {

constexpr double BUTTON = 60;
constexpr double ICON = 52;
constexpr double EDGE_X = 10;
constexpr double RIGHT_X = GlobalConstant::MAIN_WIDTH - EDGE_X - BUTTON;
constexpr double SEND_W = 76, SEND_H = 52;
const QColor PanelColor(0xf7, 0xf8, 0xf9);
const QColor PanelLine(0xd9, 0xde, 0xe2);

QUrl icon(const QString& name)
{
    return QUrl(QStringLiteral("qrc:/icons/%1.svg").arg(name));
}

// Swallows touches so that a tap beside the buttons does not reach what lies under the panel. The
// caller keeps the returned node only if the background must be resized later, as the text panel's
// is.
Rect* panelBackground(Node* panel, double height)
{
    auto* background = new Rect(GlobalConstant::MAIN_WIDTH, height, PanelColor, panel);
    background->swallowTouches();
    auto* line = new Rect(GlobalConstant::MAIN_WIDTH, 1, PanelLine, background);
    line->setPos(0, 0);
    return background;
}

} // namespace

DialogFooter::DialogFooter(Node* parent) : Node(parent)
{
    buildVoice();
    buildTools();
    buildText();
    // Out of view until the first switch brings the text panel in.
    mDialogFooterVoice.panel->setY(FOOTER_H);
    // Gives 80, the same as the voice panel: the tools panel's top edge sits on the screen's
    // bottom, although the panel is 160 high.
    mDialogFooterOthers.panel->setY(TOOLS_H - FOOTER_H);
    rejustText();
    // Has to come after rejustText(): the mode starts as Text, so that call has just put the panel
    // in view at y 0.
    mDialogFooterText.panel->setY(textPanelHeight());
    if (SoftKeyboard* keyboard = SoftKeyboard::instance())
        connect(keyboard, &SoftKeyboard::heightChanged, lifetime().object(), [this] { rejustTextPostion(); });
}

TouchArea* DialogFooter::addIconButton(Node* panel, const QString& name, const QString& spokenName, double x, double y)
{
    auto* button = new TouchArea(BUTTON, BUTTON, panel);
    Accessibility::setName(button, spokenName);
    button->setPos(x, y);
    auto* look = new Picture(icon(name), ICON, ICON, button);
    look->setPos((BUTTON - ICON) / 2, (BUTTON - ICON) / 2);
    return button;
}

void DialogFooter::buildText()
{
    TextPanel& t = mDialogFooterText;
    t.panel = new Node(this);
    t.mDialogFooterTextBackground = panelBackground(t.panel, FOOTER_H);
    t.mDialogFooterTextArea = new Rect(FIELD_W + 24, FIELD_MIN_H + 12, Theme::Card, t.panel);
    t.mDialogFooterTextArea->setRadius(10);
    t.mDialogFooterTextArea->setBorder(1, PanelLine);
    // The card stands out 12 units left and right of the field and 6 above and below.
    // rejustTextPostion() keeps this when the field grows, by adding 24 and 12 to its size.
    t.mDialogFooterTextArea->setPos(FIELD_X - 12, FIELD_MARGIN - 6);
    m_fieldMask = new Rect(FIELD_W, FIELD_MIN_H, Qt::transparent, t.panel);
    m_fieldMask->setPos(FIELD_X, FIELD_MARGIN);
    m_fieldBox = new Node(t.panel);
    m_fieldBox->setPos(FIELD_X, FIELD_MARGIN);
    // The entry lies in a box cut off by the mask, so a text taller than the field can be shifted
    // up without showing over the card's border.
    m_fieldBox->setMask(m_fieldMask);
    t.txtDialog = new TextEntry(TextEntry::Lines::Multi, FIELD_W, Theme::FontBody, m_fieldBox);
    EntryLimit::cap(t.txtDialog, TextFieldLimits::MESSAGE_TEXT);
    Accessibility::setName(t.txtDialog, QStringLiteral("输入消息"));
    connect(t.txtDialog, &TextEntry::textChanged, lifetime().object(), [this] { rejustText(); });
    connect(t.txtDialog, &TextEntry::heightChanged, lifetime().object(), [this] { rejustText(); });
    // On a hardware keyboard Enter sends; the soft keyboard's Return breaks the line.
    if (SoftKeyboard::instance()->typesOnHardware())
        t.txtDialog->setEnter(TextEntry::Enter::Submits);
    connect(t.txtDialog, &TextEntry::submitted, lifetime().object(), [this] { send(); });

    t.mBnVoice = addIconButton(t.panel, QStringLiteral("dialog-voice"), QStringLiteral("语音"), EDGE_X, EDGE_X);
    t.mBnVoice->onClick = [this] { switchMode(Mode::Voice); };
    t.mBnOthers = addIconButton(t.panel, QStringLiteral("dialog-more"), QStringLiteral("更多"), RIGHT_X, EDGE_X);
    t.mBnOthers->onClick = [this] { switchMode(Mode::Tools); };

    // Gets no position here: rejustText() sets its x and rejustTextPostion() its y.
    t.mDialogTextSend = new TouchArea(SEND_W, SEND_H, t.panel);
    auto* face = new Rect(SEND_W, SEND_H, Theme::Brand, t.mDialogTextSend);
    face->setRadius(10);
    auto* caption = new Label(QStringLiteral("发送"), Theme::FontSmall, Theme::TextOnBrand, face);
    caption->setAlign(Label::Align::Center);
    caption->setWrapWidth(SEND_W);
    caption->setPos(0, (SEND_H - caption->lineHeight()) / 2);
    t.mDialogTextSend->onClick = [this] { send(); };
}

// The send button and a submitted entry both end here. The text is left in the field; emptying it
// is up to the callback.
void DialogFooter::send()
{
    if (onSend)
        onSend();
}

void DialogFooter::buildVoice()
{
    VoicePanel& v = mDialogFooterVoice;
    v.panel = new Node(this);
    panelBackground(v.panel, FOOTER_H);
    v.mBnKeyBoard = addIconButton(v.panel, QStringLiteral("dialog-keyboard"), QStringLiteral("键盘"), EDGE_X, EDGE_X);
    v.mBnKeyBoard->onClick = [this] { switchMode(Mode::Text); };
    v.mBnOthers = addIconButton(v.panel, QStringLiteral("dialog-more"), QStringLiteral("更多"), RIGHT_X, EDGE_X);
    v.mBnOthers->onClick = [this] { switchMode(Mode::Tools); };
    v.mBnVoiceRecord = addRecordLook();
    v.recordArea = new TouchArea(FIELD_W + 24, BUTTON, v.mBnVoiceRecord);
    Accessibility::setName(v.recordArea, QStringLiteral("按住说话"));
    v.recordArea->onPress = [this](QPointF) {
        // m_mode changes as soon as a switch begins, so a press on the voice panel while it is
        // still sliding out starts no recording.
        if (m_mode == Mode::Voice && onRecordPress)
            onRecordPress();
    };
    // Space or Enter held on it records as a finger's hold does.
    v.recordArea->setKeyUse(TouchArea::KeyUse::Hold);
    // Not tied to the mode, unlike the press: a hold begun in voice mode can still be taken back
    // after a switch to another panel.
    v.recordArea->onHoldCancel = [this] {
        if (onRecordCancel)
            onRecordCancel();
    };
}

Frames* DialogFooter::addRecordLook()
{
    auto* button = new Frames(mDialogFooterVoice.panel);
    button->setPos(FIELD_X - 12, EDGE_X);
    const double w = FIELD_W + 24;
    const std::pair<QString, bool> looks[] = {{QStringLiteral("按住 说话"), false},
                                              {QStringLiteral("松开 发送"), true}};
    for (const auto& [text, held] : looks) {
        // Made without a parent, as addFrame() below takes it in. The order of the looks array
        // fixes the frame numbers: idle is 1, held is 2.
        auto* face = new Rect(w, BUTTON, held ? Theme::BrandLight : Theme::Card);
        face->setRadius(10);
        face->setBorder(held ? 2 : 1, held ? Theme::Brand : PanelLine);
        auto* caption = new Label(text, Theme::FontSmall, held ? Theme::BrandDark : Theme::Text, face);
        caption->setBold(true);
        caption->setAlign(Label::Align::Center);
        caption->setWrapWidth(w);
        caption->setPos(0, (BUTTON - caption->lineHeight()) / 2);
        button->addFrame(face);
    }
    button->gotoFrame(1);
    return button;
}

void DialogFooter::buildTools()
{
    ToolsPanel& o = mDialogFooterOthers;
    o.panel = new Node(this);
    panelBackground(o.panel, TOOLS_H);
    o.mBnKeyBoard = addIconButton(o.panel, QStringLiteral("dialog-keyboard"), QStringLiteral("键盘"), EDGE_X, EDGE_X);
    o.mBnKeyBoard->onClick = [this] { switchMode(Mode::Text); };
    o.mBnVoice = addIconButton(o.panel, QStringLiteral("dialog-voice"), QStringLiteral("语音"), RIGHT_X, EDGE_X);
    o.mBnVoice->onClick = [this] { switchMode(Mode::Voice); };

    constexpr double tileW = 120, tileH = 64;
    o.mBnCamera = new TouchArea(tileW, tileH, o.panel);
    // Puts the tile in the panel's lower half, under the row of switches: it spans 84 to 148 of
    // the panel's 160 units.
    o.mBnCamera->setPos(FIELD_X - 12, FOOTER_H + 4);
    auto* tile = new Rect(tileW, tileH, Theme::Card, o.mBnCamera);
    tile->setRadius(10);
    tile->setBorder(1, PanelLine);
    auto* look = new Picture(icon(QStringLiteral("dialog-camera")), 40, 40, tile);
    look->setPos(12, (tileH - 40) / 2);
    auto* caption = new Label(QStringLiteral("图片"), Theme::FontSmall, Theme::Text, tile);
    caption->setPos(60, (tileH - caption->lineHeight()) / 2);
    o.mBnCamera->onClick = [this] {
        if (onCamera)
            onCamera();
    };
}

// Leaving the text mode, the panel is first placed while m_mode is still the old one, which also
// stops a slide of it still running. Once m_mode has changed, rejustTextPostion() updates the
// sizes and m_textPositionY but no longer moves the panel, so it cannot pull it back into view
// while the keyboard closes.
void DialogFooter::switchMode(Mode mode)
{
    if (mode != Mode::Text) {
        rejustTextPostion();
        mDialogFooterText.txtDialog->clearFocus();
    }
    m_mode = mode;
    // The new number makes the former switch's pending callback return at once, so two switches
    // never advance side by side.
    runSwitch(++m_switchRun, 0);
    // Comes after m_mode is set, since coveredHeight() reads it. Listeners get the final height
    // before the slides end: 160 for the tools, 80 for the voice panel.
    emit coverChanged();
}

// Runs one of the three slides and calls itself with the next step when that slide ends; step 3
// ends the chain.
void DialogFooter::runSwitch(quint64 run, int step)
{
    if (run != m_switchRun || step > 2)
        return;
    Node* text = mDialogFooterText.panel;
    Node* voice = mDialogFooterVoice.panel;
    Node* tools = mDialogFooterOthers.panel;
    // Each mode's row of the table: first and second move the others out, the third brings its panel in.
    struct Move {
        Node* panel;
        double y;
    };
    // Filled anew at every step, so the last slide aims at the place that holds when it starts,
    // even if the field grew or the keyboard opened during the first two.
    Move moves[3];
    switch (m_mode) {
    case Mode::Text:
        moves[0] = {voice, FOOTER_H};
        moves[1] = {tools, TOOLS_H - FOOTER_H};
        moves[2] = {text, restingY(Mode::Text)};
        break;
    case Mode::Voice:
        moves[0] = {text, textPanelHeight()};
        moves[1] = {tools, TOOLS_H - FOOTER_H};
        moves[2] = {voice, restingY(Mode::Voice)};
        break;
    case Mode::Tools:
        moves[0] = {text, textPanelHeight()};
        moves[1] = {voice, FOOTER_H};
        moves[2] = {tools, restingY(Mode::Tools)};
        break;
    }
    const Move& move = moves[step];
    Tween* slide = Tween::to(move.panel, {{Prop::Y, move.y}}, SWITCH_MS, Ease::CircOut, lifetime(),
                             [this, run, step] { runSwitch(run, step + 1); });
    // Only the text panel's slide is kept, because rejustTextPostion() may have to stop it to
    // place the panel directly.
    if (move.panel == text)
        m_textSlide = TweenHandle(slide);
}

// The field with its margin above and below: 80 for the smallest field (48) and 167 for the
// tallest (135).
double DialogFooter::textPanelHeight() const
{
    return m_fieldHeight + 2 * FIELD_MARGIN;
}

double DialogFooter::restingY(Mode mode) const
{
    switch (mode) {
    case Mode::Text:
        return m_textPositionY;
    case Mode::Voice:
        return 0;
    case Mode::Tools:
        return FOOTER_H - TOOLS_H;
    }
    return 0;
}

void DialogFooter::rejustText()
{
    TextPanel& t = mDialogFooterText;
    const bool hasInput = !t.txtDialog->text().isEmpty();
    const double textHeight = t.txtDialog->height();
    // Four units leave 2 above and 2 below the text. A text 100 high gives a field of 104, one 200
    // high stops at 135, and an empty entry falls back to 48 whatever its own height.
    m_fieldHeight = hasInput ? std::clamp(textHeight + 4, FIELD_MIN_H, FIELD_MAX_H) : FIELD_MIN_H;
    m_fieldMask->setSize(FIELD_W, m_fieldHeight);
    // A text taller than the field shows its end, where the typing is.
    t.txtDialog->setY(std::min(2.0, m_fieldHeight - 2 - textHeight));

    // Send and the tools switch share the right end of the panel, so one is inactive whenever the
    // other is active. Blanks count as input here.
    t.mDialogTextSend->setAlpha(hasInput ? 1 : 0);
    t.mDialogTextSend->setX(hasInput ? SEND_X : SEND_HIDDEN_X);
    t.mDialogTextSend->setActive(hasInput);
    t.mBnOthers->setAlpha(hasInput ? 0 : 1);
    t.mBnOthers->setActive(!hasInput);
    rejustTextPostion();
}

// Works from m_fieldHeight, so after a text change rejustText() must have set that first. It moves
// the panel only in text mode; in the others the new m_textPositionY waits for the switch back to
// text.
void DialogFooter::rejustTextPostion()
{
    TextPanel& t = mDialogFooterText;
    const SoftKeyboard* keyboard = SoftKeyboard::instance();
    // The keyboard's height comes in window pixels; the footer counts in design units.
    const double keyboardUnits =
        keyboard && keyboard->heightPx() > 0 ? keyboard->heightPx() / GlobalConstant::myScale : 0;
    const double panelHeight = textPanelHeight();
    // With a keyboard of 400 units and the smallest field this is 80 - 400 - 80 = -400: the
    // panel's lower edge comes to -320, which is 400 above the screen's bottom. The background
    // below then gets a height of 480.
    m_textPositionY = FOOTER_H - keyboardUnits - panelHeight;

    t.mDialogFooterTextArea->setSize(FIELD_W + 24, m_fieldHeight + 12);
    // The background reaches the screen's bottom, under the keyboard too.
    t.mDialogFooterTextBackground->setSize(GlobalConstant::MAIN_WIDTH, FOOTER_H - m_textPositionY);
    // Counted from the panel's lower edge, so the buttons stay beside the last line as the field
    // grows: y is 10 with the smallest field and 97 with the tallest.
    const double buttonY = panelHeight - EDGE_X - BUTTON;
    t.mBnVoice->setY(buttonY);
    t.mBnOthers->setY(buttonY);
    // Centres the lower send button on the row of icon buttons: in a panel 80 high it starts at
    // 14, and both centres lie at 40.
    t.mDialogTextSend->setY(panelHeight - EDGE_X - (BUTTON + SEND_H) / 2);
    if (m_mode == Mode::Text) {
        // In text mode the panel's own slide is the last step, or belongs to a switch already
        // replaced, so stopping it leaves no later step undone. Left running, it would go on
        // towards the old place.
        m_textSlide.stop();
        t.panel->setY(m_textPositionY);
    }
    // Sent even when the height came out the same, so listeners must bear repeated calls.
    emit coverChanged();
}

// Takes the callbacks off the buttons as well as switching them off, because a later rejustText()
// can make send or the tools switch active again. The entry stays connected, but send() then finds
// onSend empty. A second call changes nothing, so the window may call this before onRemoved()
// does.
void DialogFooter::clearDialogTool()
{
    for (TouchArea* button :
         {mDialogFooterText.mBnVoice, mDialogFooterText.mBnOthers, mDialogFooterText.mDialogTextSend,
          mDialogFooterVoice.mBnKeyBoard, mDialogFooterVoice.mBnOthers, mDialogFooterVoice.recordArea,
          mDialogFooterOthers.mBnCamera, mDialogFooterOthers.mBnVoice, mDialogFooterOthers.mBnKeyBoard}) {
        button->onClick = {};
        button->onPress = {};
        button->onHoldCancel = {};
        button->setActive(false);
    }
    onSend = {};
    onRecordPress = {};
    onRecordCancel = {};
    onCamera = {};
}

void DialogFooter::onRemoved()
{
    clearDialogTool();
}

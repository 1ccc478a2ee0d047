#pragma once

#include "display/Node.h"
#include "time/TweenHandle.h"

#include <QPointer>

#include <functional>

class Frames;
class Rect;
class TextEntry;
class TouchArea;

// The patient dialog's input at the bottom of the screen, three panels of
// which one is in view: text (a growing field, the voice and tools switches,
// send), voice (the hold-to-record button) and tools (the picture button).
// The text panel sits right on the soft keyboard when that is open. The
// footer's top is FOOTER_H above the screen's bottom; panels out of view sit
// below it.
class DialogFooter : public Node {
    Q_OBJECT
public:
    enum class Mode { Text, Voice, Tools };

    static constexpr double FOOTER_H = 80;
    static constexpr double TOOLS_H = 160;
    static constexpr double FIELD_MIN_H = 48;
    static constexpr double FIELD_MAX_H = 135;
    static constexpr double FIELD_MARGIN = 16;
    static constexpr double FIELD_X = 98, FIELD_W = 516;
    static constexpr double SEND_X = 635, SEND_HIDDEN_X = 1000;
    static constexpr qint64 SWITCH_MS = 100;

    explicit DialogFooter(Node* parent = nullptr);

    struct TextPanel {
        Node* panel = nullptr;
        TextEntry* txtDialog = nullptr;
        TouchArea* mBnVoice = nullptr;
        TouchArea* mBnOthers = nullptr;
        TouchArea* mDialogTextSend = nullptr;
        Rect* mDialogFooterTextArea = nullptr;
        Rect* mDialogFooterTextBackground = nullptr;
    };
    struct VoicePanel {
        Node* panel = nullptr;
        TouchArea* mBnKeyBoard = nullptr;
        TouchArea* mBnOthers = nullptr;
        Frames* mBnVoiceRecord = nullptr; // frame 1 idle, frame 2 held
        TouchArea* recordArea = nullptr;
    };
    struct ToolsPanel {
        Node* panel = nullptr;
        TouchArea* mBnCamera = nullptr;
        TouchArea* mBnVoice = nullptr;
        TouchArea* mBnKeyBoard = nullptr;
    };

    TextPanel mDialogFooterText;
    VoicePanel mDialogFooterVoice;
    ToolsPanel mDialogFooterOthers;

    // The send button was clicked (it takes clicks only with some input), or
    // Enter was pressed in the input on a hardware keyboard (with or without input).
    std::function<void()> onSend;
    // The record button was pressed (voice mode only), by a finger or a held key.
    std::function<void()> onRecordPress;
    // The hold of a key on the record button was taken back.
    std::function<void()> onRecordCancel;
    // The picture button was clicked.
    std::function<void()> onCamera;

    // Brings `mode`'s panel into view: three 0.1 s tweens one after another,
    // restarting a switch still running.
    void switchMode(Mode mode);
    [[nodiscard]] Mode mode() const { return m_mode; }

    // Sizes the field to its text (FIELD_MIN_H … FIELD_MAX_H), shows the send
    // button instead of the tools switch while there is input, then places the panel.
    void rejustText();
    // Places the text panel on the keyboard, or at the bottom without one.
    void rejustTextPostion();
    [[nodiscard]] double myTextPositionY() const { return m_textPositionY; }
    [[nodiscard]] double fieldHeight() const { return m_fieldHeight; }
    // Returns how far above the screen's bottom the mode's panel reaches once
    // its switch has ended: the grown field and the keyboard included.
    [[nodiscard]] double coveredHeight() const { return FOOTER_H - restingY(m_mode); }

    // Detaches every button and the callbacks to the window (the window's removal).
    void clearDialogTool();

signals:
    // coveredHeight() may have changed: a switch began, the field grew or shrank, the keyboard moved.
    void coverChanged();

protected:
    void onRemoved() override;

private:
    void buildText();
    void buildVoice();
    void buildTools();
    TouchArea* addIconButton(Node* panel, const QString& icon, const QString& spokenName, double x, double y);
    void send();
    Frames* addRecordLook();
    void runSwitch(quint64 run, int step);
    [[nodiscard]] double textPanelHeight() const;
    // The y of `mode`'s panel while it is the one in view.
    [[nodiscard]] double restingY(Mode mode) const;

    Node* m_fieldBox = nullptr;
    Rect* m_fieldMask = nullptr;
    Mode m_mode = Mode::Text;
    quint64 m_switchRun = 0;
    // A switch's slide of the text panel, stopped when the panel is placed on the keyboard.
    TweenHandle m_textSlide;
    double m_fieldHeight = FIELD_MIN_H;
    double m_textPositionY = 0;
};

#pragma once

#include "display/Node.h"

#include <QPointer>
#include <QQuickItem>

#include <functional>

class Label;
class Rect;
class TouchArea;

// The faces of a dialog's buttons.
struct DialogCaptions {
    QString ok = QStringLiteral("确定");
    QString cancel = QStringLiteral("取消");
};

// What the confirm, alert and notice dialogs share: a dim background over the
// whole screen that swallows touches, a box centred on the dialog's origin
// with one or two buttons, the whole scaled and placed at the screen centre.
class DialogFrame : public Node {
    Q_OBJECT
public:
    static constexpr double BOX_WIDTH = 560;
    static constexpr double BOX_HEIGHT = 380;
    static constexpr double BUTTON_HEIGHT = 96;

    using Callback = std::function<void()>;

    using Captions = DialogCaptions;

    // Height a message may take in the standard box, between its top and the buttons.
    static constexpr double MESSAGE_HEIGHT = 240;

    // Lays out `msg` as a picture-like label: wrapped inside `wrapWidth`,
    // from the left when wider than 450 units, otherwise centred; at most
    // `maxHeight` tall, the last line elided.
    static Label* layoutMessage(Node* parent, const QString& msg, double wrapWidth, double fontSize,
                                const QColor& color, double maxHeight = MESSAGE_HEIGHT);

protected:
    // The buttons at the foot of the box.
    enum class Buttons { OkOnly, OkAndCancel };

    DialogFrame(Node* box, Buttons buttons, double boxHeight = BOX_HEIGHT, const Captions& captions = {});

    Node* background() const { return m_background; }
    TouchArea* okArea() const { return m_ok; }
    TouchArea* cancelArea() const { return m_cancel; }
    void setButtonsActive(bool on);
    // Frees the buttons and adds the dialog to `parent`, on top. While it shows
    // it holds the key focus, so that no key reaches a field under it; the
    // field that had the focus gets it back when the dialog goes.
    void showOn(Node* parent);
    // Runs the callback first, then removes the dialog from its parent.
    void answer(const Callback& callback);
    void placeAtScreenCentre();

private:
    void buildBox(Node* box, Buttons buttons, double boxHeight, const Captions& captions);
    TouchArea* makeButton(Node* box, const QString& text, double x, double y, double width, bool primary);
    void takeKeys();
    void giveKeysBack();

    Node* m_background = nullptr;
    TouchArea* m_ok = nullptr;
    TouchArea* m_cancel = nullptr;
    QPointer<QQuickItem> m_focusBefore;
};

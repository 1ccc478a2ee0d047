#pragma once

#include "KeyPointer.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <memory>

class Node;
class QQuickWindow;
class QKeyEvent;
class Rect;
class Stage;
class TouchArea;

// Keyboard use of the window's controls. Tab and Shift+Tab visit, in reading
// order, the controls of the top window: the touch areas and text fields a
// tap on their centre would reach (so nothing under a shown layer), wrapping
// round the ends. The visited control wears a ring; Space and Enter tap a
// visited touch area (one that takes a hold stays pressed while the key is
// held), the arrow keys go to the next or previous control (a list scrolls on
// to rows below or above it) and turn a picker's wheel. Keys a text field
// takes stay with it, but for Tab: the window sees it first, so it also
// leaves a form's fields for its buttons.
class KeyboardNavigator : public QObject {
    Q_OBJECT
public:
    // Belongs to `stage`; watches the keys of `window`.
    KeyboardNavigator(Stage* stage, QQuickWindow* window);
    ~KeyboardNavigator() override;

    // Returns the navigator of the latest stage; nullptr when there is none.
    [[nodiscard]] static KeyboardNavigator* instance();

    // Returns the touch area that holds the keyboard focus; nullptr when a
    // text field or nothing holds it.
    [[nodiscard]] Node* focusedNode() const;
    // Returns the item with the ring: a touch area's or a text field's; nullptr when none.
    [[nodiscard]] QQuickItem* focusedItem() const { return m_current; }
    // Returns the controls Tab visits now, in their order.
    [[nodiscard]] QList<QQuickItem*> controls() const;
    // Taps the centre of `area` as a finger would. Does nothing when a tap
    // there would not reach it (it is covered, hidden or off the screen).
    void activate(TouchArea* area);
    // Takes back the hold Space or Enter keeps on a touch area (see
    // TouchArea::KeyUse). Returns false when no key holds one.
    bool cancelHold();
    // Sets the ring's colour (the app's style).
    void setRingColor(const QColor& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent* key);
    // Taps `area`, or holds it until the key's release when it takes a hold.
    void press(TouchArea* area, int key);
    [[nodiscard]] bool canPress(TouchArea* area) const;
    void moveFocus(int direction);
    void moveAlong(int direction);
    bool turnPicker(int direction);
    void focusOn(QQuickItem* item);
    // Gives the keys to the window itself, away from any text field.
    void takeKeysFromFields();
    void updateRing();
    Rect* ring();
    bool isReachable(QQuickItem* item) const;
    TouchArea* currentArea() const;

    QQuickWindow* m_window;
    KeyPointer m_pointer;
    QPointer<QQuickItem> m_current;
    std::unique_ptr<Rect> m_ring;
    QColor m_ringColor = Qt::blue;
};

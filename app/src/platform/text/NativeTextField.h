#pragma once

#include "ServiceSlot.h"

#include <QObject>
#include <QString>

class QQuickItem;

// A native single-line text entry floating above the drawn scene, positioned
// in screen pixels. Its height follows from its font: twice the line height
// minus the font size.
class NativeTextField : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setGeometry(double x, double y, double width) = 0;
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual void setY(double y) = 0;
    virtual void setFontSize(int px) = 0;
    virtual int fontSize() const = 0;
    // Masked, no prediction, no keyboard learning.
    virtual void setPassword(bool on) = 0;
    virtual bool isPassword() const = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual void setVisible(bool on) = 0;
    virtual bool isVisible() const = 0;
    virtual int keyboardHeight() const = 0;
    // Keeps the text to `n` characters (0: no limit): what typing or a paste puts past it is left out.
    virtual void setMaxLength(int n) = 0;
    // Names the field for screen readers (what it asks for).
    virtual void setAccessibleName(const QString& name) = 0;
    // Returns the item that takes the keys; nullptr when there is none.
    [[nodiscard]] virtual QQuickItem* focusItem() const = 0;

signals:
    // Typing or a paste went past the maximum length and what did not fit was left out.
    void limitReached();
    void keyboardOpened();
    void keyboardClosed();
    // Emitted when Enter (or the keyboard's action key) is pressed in the field.
    void submitted();
};

class NativeTextFieldFactory : public QObject {
    Q_OBJECT
public:
    static NativeTextFieldFactory* instance() { return slot.find(); }
    static inline ServiceSlot<NativeTextFieldFactory> slot;
    // The field lives until `owner` releases it (deleting the field removes it).
    virtual NativeTextField* create(QObject* owner) = 0;
};

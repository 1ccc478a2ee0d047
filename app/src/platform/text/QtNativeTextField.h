#pragma once

#include "NativeTextField.h"

#include <QPointer>

class QQuickItem;

// A Qt Quick TextInput in a white rounded box, floating over the drawn scene.
// The soft keyboard opening for the focused field is reported (never on a
// hardware keyboard alone). Deleting the field releases its items.
class QtNativeTextField : public NativeTextField {
    Q_OBJECT
public:
    // `box` is the container, `input` the TextInput inside it.
    QtNativeTextField(QQuickItem* box, QQuickItem* input, QObject* owner);
    ~QtNativeTextField() override;

    void setGeometry(double x, double y, double width) override;
    double x() const override;
    double y() const override;
    double width() const override;
    double height() const override;
    void setY(double y) override;
    void setFontSize(int px) override;
    int fontSize() const override { return m_fontSize; }
    void setPassword(bool on) override;
    bool isPassword() const override;
    QString text() const override;
    void setText(const QString& text) override;
    void setVisible(bool on) override;
    bool isVisible() const override;
    int keyboardHeight() const override;
    void setMaxLength(int n) override;
    void setAccessibleName(const QString& name) override;
    QQuickItem* focusItem() const override { return m_input; }

    // The native items, for inspection.
    QQuickItem* box() const { return m_box; }
    QQuickItem* input() const { return m_input; }

private slots:
    void keepToMaxLength();

private:
    void fitHeightToFont();
    void updateKeyboardState();

    QPointer<QQuickItem> m_box;
    QPointer<QQuickItem> m_input;
    QString m_textFamily;
    int m_fontSize = 0;
    int m_maxLength = 0;
    bool m_cutting = false;
    bool m_keyboardOpen = false;
};

#pragma once

#include "SoftKeyboard.h"

// The keyboard the system reports through Qt's input method.
class QtSoftKeyboard : public SoftKeyboard {
    Q_OBJECT
public:
    explicit QtSoftKeyboard(QObject* parent = nullptr);

    int heightPx() const override;
    // Per system (QtSoftKeyboard_<system>).
    bool typesOnHardware() const override;

private:
    void update();

    int m_height = 0;
};

#pragma once

#include "text/SoftKeyboard.h"

// A keyboard the test opens and closes to a given height in window pixels;
// a desktop's hardware keyboard unless told it is a phone's soft one.
class FakeSoftKeyboard : public SoftKeyboard {
    Q_OBJECT
public:
    int heightPx() const override { return m_height; }
    bool typesOnHardware() const override { return m_hardware; }
    void setTypesOnHardware(bool on) { m_hardware = on; }
    void setHeightPx(int px)
    {
        if (px == m_height)
            return;
        m_height = px;
        emit heightChanged(px);
    }

private:
    int m_height = 0;
    bool m_hardware = true;
};

#pragma once

#include "text/SoftKeyboard.h"

// A keyboard the test opens and closes to a given height in window pixels.
class FakeSoftKeyboard : public SoftKeyboard {
    Q_OBJECT
public:
    int heightPx() const override { return m_height; }
    void setHeightPx(int px)
    {
        if (px == m_height)
            return;
        m_height = px;
        emit heightChanged(px);
    }

private:
    int m_height = 0;
};

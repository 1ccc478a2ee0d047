#pragma once

#include "ServiceSlot.h"

#include <QObject>

// The system's on-screen keyboard as windows need it: how much of the window
// it covers from the bottom, in the window's pixels (divide by the content's
// scale for design units). Hardware keyboards cover nothing: 0. Without an
// installed keyboard, instance() is one that never opens.
class SoftKeyboard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static SoftKeyboard* instance();
    static inline ServiceSlot<SoftKeyboard> slot;

    // 0 while the keyboard is closed.
    [[nodiscard]] virtual int heightPx() const = 0;
    // Whether typing comes from a hardware keyboard (the desktop) rather than
    // a soft one (the phones): Enter then sends, as desktop chat users expect.
    [[nodiscard]] virtual bool typesOnHardware() const { return true; }

signals:
    // The covered height changed (opening, closing, another layout).
    void heightChanged(int px);
};

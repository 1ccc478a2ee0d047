#pragma once

#include "display/Node.h"
#include "display/WindowSlot.h"

#include <functional>

class ModalBackground;

// What both pickers share: placed at the centre of the screen over a dim
// background that covers it, added to the layer the caller names, and held
// in a registry member while open so the back key can close it.
class PickerWin : public Node {
    Q_OBJECT
public:
    // Closes at once without calling back: transparent, emptied, removed.
    void Dispose() override;

    ModalBackground* myWinBackground = nullptr;

protected:
    // Registers in `member` once open; `onBackgroundTap` runs on a tap on the background (none: it only takes touches).
    PickerWin(WindowSlot<Node>& member, std::function<void()> onBackgroundTap);
    // Adds the built picker to `layer` and registers it (a picker without a layer is never open).
    void open(Node* layer);

private:
    WindowSlot<Node>& m_member;
};

/*
 * Holds the steps a picker opens and closes by: open() puts it on its layer before registering it,
 * and Dispose() does nothing when it is already released.
 */
#include "PickerWin.h"

#include "static/GlobalConstant.h"
#include "static/widgets/ModalBackground.h"

PickerWin::PickerWin(WindowSlot<Node>& member, std::function<void()> onBackgroundTap) : m_member(member)
{
    setPos(GlobalConstant::MAIN_WIDTH / 2.0, ModalBackground::screenHeight() / 2);
    myWinBackground = new ModalBackground(this, std::move(onBackgroundTap));
    // The picker's origin is the screen's centre, so the background moves back by that much to
    // start at the top left corner.
    myWinBackground->setPos(-x(), -y());
}

void PickerWin::open(Node* layer)
{
    if (!layer)
        return;
    layer->addChild(this);
    m_member = this;
}

void PickerWin::Dispose()
{
    if (isReleased())
        return;
    setAlpha(0);
    removeChildren();
    removeFromParent();
}

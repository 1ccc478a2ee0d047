#include "PickerWin.h"

#include "static/GlobalConstant.h"
#include "static/widgets/ModalBackground.h"

PickerWin::PickerWin(QPointer<Node>& member, std::function<void()> onBackgroundTap) : m_member(member)
{
    setPos(GlobalConstant::MAIN_WIDTH / 2.0, ModalBackground::screenHeight() / 2);
    myWinBackground = new ModalBackground(this, std::move(onBackgroundTap));
    myWinBackground->setPos(-x(), -y());
    m_member = this;
}

void PickerWin::open(Node* layer)
{
    if (layer)
        layer->addChild(this);
}

void PickerWin::Dispose()
{
    if (isReleased())
        return;
    setAlpha(0);
    removeChildren();
    if (parentNode())
        removeFromParent();
    else
        GlobalConstant::forget(m_member, this);
}

void PickerWin::onRemoved()
{
    GlobalConstant::forget(m_member, this);
}

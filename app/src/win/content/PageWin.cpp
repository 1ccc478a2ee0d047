#include "PageWin.h"

PageWin::PageWin(Node* parent) : Node(parent) {}

void PageWin::setDoctorInfo() {}

bool PageWin::closeMoreSettings()
{
    return false;
}

void PageWin::onRemoved()
{
    setAlpha(0);
}

/*
 * Empty defaults, so a page overrides just the calls that concern it.
 */
#include "PageWin.h"

PageWin::PageWin(Node* parent) : Node(parent) {}

void PageWin::setDoctorInfo() {}

void PageWin::selectSubList(int, int) {}

void PageWin::reloadLists() {}

bool PageWin::closeMoreSettings()
{
    return false;
}

void PageWin::onRemoved()
{
    setAlpha(0);
}

/*
 * Turns a post kind into the list registered for it and reloads that list with the requested
 * scroll behaviour.
 */
#include "ColumnDataList.h"

#include "static/GlobalConstant.h"

void ColumnDataList::reset(Kind kind, Scroll scroll)
{
    // Stays null for a list that is not registered, which makes the reset do nothing.
    ColumnDataList* list = nullptr;
    switch (kind) {
    case Kind::Blog:
        list = GlobalConstant::myBlogDataList;
        break;
    case Kind::Sound:
        list = GlobalConstant::mySoundDataList;
        break;
    case Kind::Video:
        list = GlobalConstant::myVideoDataList;
        break;
    }
    if (list)
        list->reload(scroll);
}

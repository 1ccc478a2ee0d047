/*
 * Rows start at child index 1, after the rectangle the constructor adds at 0.
 */
#include "ListContent.h"

#include "GlobalConstant.h"
#include "display/Rect.h"

ListContent::ListContent(double maskHeight, Node* parent)
    : Node(parent), m_background(new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, this))
{
}

void ListContent::clear()
{
    removeChildren(1);
}

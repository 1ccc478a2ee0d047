/*
 * Puts off a row's build() until ensureBuilt() is first called, while its size is known from the
 * start.
 */
#include "LazyRow.h"

LazyRow::LazyRow(double width, double height, Node* parent) : Node(parent), m_width(width), m_height(height) {}

void LazyRow::ensureBuilt()
{
    if (m_built || isReleased())
        return;
    // Set before build(), so a call made from inside it returns at once.
    m_built = true;
    build();
}

QRectF LazyRow::localBounds() const
{
    return QRectF(0, 0, m_width, m_height);
}

/*
 * Shifts labels down by the growth summed over those before them.
 */
#include "RowGrowth.h"

#include "display/Label.h"

double RowGrowth::stack(std::initializer_list<Label*> column)
{
    double grown = 0;
    for (Label* label : column) {
        // Growths of 4, 6 and 2 move the labels by 0, 4 and 10, and return 12.
        label->setPos(label->x(), label->y() + grown);
        grown += label->scaleGrowth();
    }
    return grown;
}

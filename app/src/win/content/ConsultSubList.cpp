/*
 * Stacks the rows of a kept reply under a mask and rebuilds them whenever a reply arrives or the
 * list is loaded again. The loader calls back into the subclass's request, whose reply leads to
 * rebuild and from there to buildRows and stack.
 */
#include "ConsultSubList.h"

#include "display/Rect.h"
#include "static/GlobalConstant.h"
#include "static/widgets/ListContent.h"

ConsultSubList::ConsultSubList(double maskHeight, EasingAction::Callback left, EasingAction::Callback right,
                               Node* parent)
    : Node(parent)
{
    m_mask = new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, this);
    m_content = new ListContent(maskHeight, this);
    m_loader =
        new ListLoader(this, m_content, m_mask,
                       {.recognizeSwipes = true, .onSwipeRight = std::move(left), .onSwipeLeft = std::move(right)},
                       [this](Lifetime context, Overlay overlay, ListLoader::Shown shown, ListLoader::Failed failed) {
                           // Pure virtual in this class, so no load may start before the subclass
                           // is constructed.
                           request(context, overlay, std::move(shown), std::move(failed));
                       });
}

void ConsultSubList::stack(Node* row)
{
    m_content->addChild(row);
    row->setPos(0, m_nextY);
    m_nextY += row->height();
}

// The offset returns to 0 together with the clearing, or new rows would start below the old ones.
// Rows 112 and 168 high then land at 0 and 112, and the next at 280.
void ConsultSubList::rebuild()
{
    m_content->clear();
    m_nextY = 0;
    buildRows();
    // A shorter list must not stay scrolled past its end.
    if (EasingAction* easing = m_loader->easing())
        easing->keepInRange();
}

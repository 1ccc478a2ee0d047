/*
 * Lays a touch area of equal size over a dim rectangle and keeps both as large as the stage. The
 * tap handler is optional; without one the area still takes the touches.
 */
#include "ModalBackground.h"

#include "display/Accessibility.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"
#include "static/widgets/StageFill.h"

#include <cmath>

ModalBackground::ModalBackground(Node* parent, std::function<void()> onTap)
    : Rect(GlobalConstant::MAIN_WIDTH, screenHeight(), Theme::Dim, parent),
      m_area(new TouchArea(GlobalConstant::MAIN_WIDTH, screenHeight(), this))
{
    // A tap beside the window closes it, as the back key does; no control of its own.
    Accessibility::setRole(m_area, Accessibility::Role::Hidden);
    if (onTap)
        new TapTest(m_area, std::move(onTap), TapTest::Rule::Button);
    // follow() also calls this at once, so the constructor's sizes are replaced straight away.
    // Both sizes must change together, or part of the dimmed screen would not take touches.
    StageFill::follow(this, [this](QSizeF size) {
        setSize(size.width(), size.height());
        m_area->setSize(size.width(), size.height());
    });
}

double ModalBackground::screenHeight()
{
    return std::ceil(GlobalConstant::myStageHeight / GlobalConstant::myScale);
}

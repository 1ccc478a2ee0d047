#include "RetryPrompt.h"

#include "display/Label.h"
#include "display/TouchArea.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"

RetryPrompt::RetryPrompt(double width, double height, std::function<void()> retry, Node* parent)
    : Node(parent), m_width(width), m_height(height)
{
    txtPrompt = new Label(TEXT, Theme::FontBody, Theme::TextMuted, this);
    txtPrompt->setPos((width - txtPrompt->textWidth()) / 2, (height - txtPrompt->textHeight()) / 2);
    area = new TouchArea(width, height, this);
    // A drag over it still scrolls (and a pull past the top reloads as well).
    new TapTest(area, std::move(retry));
}

QRectF RetryPrompt::localBounds() const
{
    return QRectF(0, 0, m_width, m_height);
}

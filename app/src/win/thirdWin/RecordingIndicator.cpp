#include "RecordingIndicator.h"

#include "display/Picture.h"
#include "display/Rect.h"
#include "static/GlobalConstant.h"

#include <QUrl>

namespace {
constexpr double MIC = 120;
constexpr double DOT = 18;
} // namespace

RecordingIndicator::RecordingIndicator(Node* layer) : Node(layer)
{
    auto* box = new Rect(SIZE, SIZE, QColor(0x22, 0x2b, 0x30, 0xd8), this);
    box->setRadius(24);
    auto* mic = new Picture(QUrl(QStringLiteral("qrc:/icons/dialog-mic.svg")), MIC, MIC, box);
    mic->setPos((SIZE - MIC) / 2, (SIZE - MIC) / 2 - 10);
    // A red dot, as on a recorder.
    auto* dot = new Rect(DOT, DOT, QColor(0xe0, 0x4f, 0x4f), box);
    dot->setRadius(DOT / 2);
    dot->setPos((SIZE - DOT) / 2, SIZE - 50);
    // Centred in design units: the stage's pixels divided by the scale.
    const double screenHeight = GlobalConstant::myStageHeight / GlobalConstant::myScale;
    setPos((GlobalConstant::MAIN_WIDTH - SIZE) / 2, (screenHeight - SIZE) / 2);
}

void RecordingIndicator::Dispose()
{
    Hide();
    removeFromParent();
}

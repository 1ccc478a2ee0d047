#include "DialogItemB.h"

namespace {
// The photo stands right of the bubble, which ends 10 after its box.
constexpr double PHOTO_X = DialogItem::BOX_WIDTH + DialogItemB::BOX_X + 20;
} // namespace

DialogItemB::DialogItemB(const QString& itemid, const QString& name, const QString& photo, const QString& content,
                         const QString& datetime, int type, Node* parent)
    : DialogItem(Side{FILL, BOX_X, PHOTO_X}, itemid, name, photo, content, datetime, type, parent)
{
}

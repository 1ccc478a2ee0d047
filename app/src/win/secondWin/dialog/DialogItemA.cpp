#include "DialogItemA.h"

namespace {
// The photo stands left of the bubble, which starts 10 before its box.
constexpr double PHOTO_X = 40;
} // namespace

DialogItemA::DialogItemA(const QString& itemid, const QString& name, const QString& photo, const QString& content,
                         const QString& datetime, int type, Node* parent)
    : DialogItem(Side{FILL, BOX_X, PHOTO_X}, itemid, name, photo, content, datetime, type, parent)
{
}

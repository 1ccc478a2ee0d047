/*
 * Supplies a keyboard of height 0 while the slot holds none, sparing callers a null check.
 */
#include "SoftKeyboard.h"

namespace {

class AbsentKeyboard : public SoftKeyboard {
public:
    int heightPx() const override { return 0; }
};

} // namespace

SoftKeyboard* SoftKeyboard::instance()
{
    static AbsentKeyboard absent;
    SoftKeyboard* installed = slot.find();
    return installed ? installed : &absent;
}

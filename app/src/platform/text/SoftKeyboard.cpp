/*
 * Holds the process-wide keyboard pointer without owning it. Installing null brings back the
 * absent keyboard, so instance() does not return null.
 */
#include "SoftKeyboard.h"

namespace {

class AbsentKeyboard : public SoftKeyboard {
public:
    int heightPx() const override { return 0; }
};

SoftKeyboard* g_keyboard = nullptr;

} // namespace

SoftKeyboard* SoftKeyboard::instance()
{
    static AbsentKeyboard absent;
    return g_keyboard ? g_keyboard : &absent;
}

void SoftKeyboard::setInstance(SoftKeyboard* keyboard)
{
    g_keyboard = keyboard;
}

/*
 * Keeps an unowned pointer to the field factory, null until setInstance() is called.
 */
#include "NativeTextField.h"

namespace {
NativeTextFieldFactory* g_factory = nullptr;
}

NativeTextFieldFactory* NativeTextFieldFactory::instance()
{
    return g_factory;
}

void NativeTextFieldFactory::setInstance(NativeTextFieldFactory* f)
{
    g_factory = f;
}

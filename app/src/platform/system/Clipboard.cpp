/*
 * Stores an unowned pointer to the clipboard, null until setInstance() installs one.
 */
#include "Clipboard.h"

namespace {
Clipboard* g_clipboard = nullptr;
}

Clipboard* Clipboard::instance()
{
    return g_clipboard;
}

void Clipboard::setInstance(Clipboard* clipboard)
{
    g_clipboard = clipboard;
}

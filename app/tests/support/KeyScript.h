#pragma once

#include <QString>

class QWindow;

// Types a script of keys into `window` as a hardware keyboard would: each
// character is typed as it stands, except these Enter keys:
// ⏎ Return, ⇧ Shift+Return, ⌃ Ctrl+Return, ⌤ the keypad's Enter.
void typeKeyScript(QWindow& window, const QString& script);

#pragma once

class QQuickItem;

// Native views (web views, text fields) float above everything the display
// tree draws: they sit on the stage window's content item above every node,
// in the same screen pixels as the stage.
namespace NativeOverlay {
// Puts `item` over the drawn scene; without a stage it stays unparented and unseen.
void attach(QQuickItem* item);
} // namespace NativeOverlay

#pragma once

// Takes down what outlives the windows, in order: the live channel closes, the scheduler stops calling
// back, running tweens end, requests in flight end without a word, pending
// deletions are delivered, and the QML engine goes last. The app's exit and
// the test fixture call it once the stage has released its windows.
namespace AppShutdown {
void run();
}

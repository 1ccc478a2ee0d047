#pragma once

#include "display/Node.h"

// The sign that the microphone is recording while the dialog's record button
// is held: a dark square with a microphone in the middle of the screen, in
// the third layer (over the header).
class RecordingIndicator : public Node {
    Q_OBJECT
public:
    static constexpr double SIZE = 260;

    // Adds itself to `layer` (which takes ownership), centred on the screen.
    explicit RecordingIndicator(Node* layer);

    void Show() { setAlpha(1); }
    void Hide() { setAlpha(0); }
    [[nodiscard]] bool isShow() const { return alpha() != 0; }
    // Hides it and removes it from its layer.
    void Dispose() override;
};

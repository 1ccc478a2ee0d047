#pragma once

#include "NewPageEntryWin.h"

class SoundForm;
class TouchArea;

// Publishes a sound post from the new-post menu: the sound form in the
// top-most layer; saving sends the title with the newest uploaded
// recording's address. After a save, and whenever it closes, the sound
// list loads again.
class ReleaseSoundWin : public NewPageEntryWin {
    Q_OBJECT
public:
    // The card's distance from the window's top.
    static constexpr double TOP = 15;

    // Builds the form and adds itself to the top-most layer.
    ReleaseSoundWin();

    // Title, recording, listening, upload and saveBn.
    [[nodiscard]] SoundForm* form() const { return m_form; }

    TouchArea* cancellBn = nullptr;

protected:
    void onCleared() override;
    void setButtonsActive(bool active) override;

private:
    void add();

    SoundForm* m_form;
};

#pragma once

#include "EditFormWin.h"

class SoundForm;
class TouchArea;

// Changes or deletes a sound post: the sound form, loaded from the server.
// Listening without a new recording plays the post's stored one; saving
// without a new upload keeps its address. After a change or deletion the
// sound list loads again.
class EditSoundWin : public EditFormWin {
    Q_OBJECT
public:
    // Builds the editor for post `soundId` and loads it. Without a parent it
    // adds itself to the second layer; the opening row slides it in.
    explicit EditSoundWin(qint64 soundId, Node* parent = nullptr);

    [[nodiscard]] qint64 soundId() const { return mySoundId; }
    // Title, recording, listening and upload; the bar saves it.
    [[nodiscard]] SoundForm* form() const { return m_form; }

    // The bar's buttons.
    TouchArea* deleteBn = nullptr;
    TouchArea* saveBn = nullptr;

protected:
    [[nodiscard]] std::function<void()> listReload() const override;

private:
    void buildForm();
    void load();
    // The form's checks, then modify_article.php.
    void save() override;
    void sendChange();
    void deleteItem() override;

    qint64 mySoundId;
    SoundForm* m_form = nullptr;
};

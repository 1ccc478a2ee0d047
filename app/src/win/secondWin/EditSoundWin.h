#pragma once

#include "display/Node.h"

#include <QPointer>

class EasingAction;
class Rect;
class SoundForm;
class TouchArea;

// Changes or deletes a sound post: the sound form, loaded from the server,
// scrolled under a mask in the second layer. Listening without a new
// recording plays the post's stored one; saving without a new upload keeps
// its address. After a change or deletion it closes as the header's back
// button closes it and the sound list loads again.
class EditSoundWin : public Node {
    Q_OBJECT
public:
    // Builds the editor for post `soundId` and loads it. Without a parent it
    // adds itself to the second layer; the opening row slides it in.
    explicit EditSoundWin(qint64 soundId, Node* parent = nullptr);

    [[nodiscard]] qint64 soundId() const { return mySoundId; }
    // Title, recording, listening, upload and saveBn.
    [[nodiscard]] SoundForm* form() const { return m_form; }

    Rect* mMask = nullptr;
    Node* mContent = nullptr;
    TouchArea* exitBn = nullptr;
    TouchArea* deleteBn = nullptr;
    QPointer<EasingAction> myEasingAction;

protected:
    void onRemoved() override;

private:
    void buildLayout();
    void load();
    void save();
    void askDelete();
    void sendDelete();
    void clearEditSoundWin(const QString& toast);

    qint64 mySoundId;
    SoundForm* m_form = nullptr;
};

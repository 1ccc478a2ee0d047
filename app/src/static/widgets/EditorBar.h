#pragma once

#include "display/Rect.h"

#include <QString>

#include <functional>

class Label;
class TouchArea;

// The bar atop every editor of a stored item (slot, blog, sound and video
// posts): 删除 in the warning colour at its left, the editor's title in the
// middle and 保存 at its right, alike in every editor. The header's back
// button is the way out; the bar has none.
class EditorBar : public Rect {
    Q_OBJECT
public:
    static constexpr double HEIGHT = 104;
    static constexpr double BUTTON_W = 128;
    static constexpr double BUTTON_H = 68;

    // Builds the bar across the screen in `parent` at (0, 0); the taps run `onDelete` and `onSave`.
    EditorBar(const QString& title, std::function<void()> onDelete, std::function<void()> onSave, Node* parent);

    // Switches both buttons off while a request is under way, on again after.
    void setButtonsActive(bool active);

    Label* titleTxt = nullptr;
    TouchArea* deleteBn = nullptr;
    TouchArea* saveBn = nullptr;
};

#pragma once

#include "NewPageEntryWin.h"

class Rect;
class TextEntry;
class TouchArea;

// Adds one entry, a title and a content text, to the doctor's word library:
// the form in the top-most layer. Saving checks the title first, then the
// content, and sends both as typed; success, and cancel, close the form.
class IncreaseWordWin : public NewPageEntryWin {
    Q_OBJECT
public:
    static constexpr double WIDTH = 640;
    static constexpr double TOP = 15;
    // The card lies this far down in the form, under the form's heading.
    static constexpr double CARD_Y = 180;
    static inline const QString NO_TITLE = QStringLiteral("请输入词库标题");
    static inline const QString NO_CONTENT = QStringLiteral("请输入词库内容");
    static inline const QString ADDED = QStringLiteral("词库添加成功");

    // Builds the empty form and adds it to the top-most layer at (360 − width ÷ 2, TOP).
    IncreaseWordWin();

    TextEntry* titleTxt = nullptr;
    TextEntry* contentTxt = nullptr;
    TouchArea* saveBn = nullptr;
    TouchArea* cancellBn = nullptr;

protected:
    void setButtonsActive(bool active) override;

private:
    void buildFields(double y);
    void buildButtons();
    // Lays the content box, the buttons and the card out around a content text this high.
    void fitToContent(double contentHeight);
    void save();

    Rect* m_card = nullptr;
    Rect* m_contentBox = nullptr;
    TouchArea* m_contentArea = nullptr;
};

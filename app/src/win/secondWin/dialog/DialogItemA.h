#pragma once

#include "DialogItem.h"

// The doctor's side of a conversation: a grey bubble on the right of the row,
// the photo on its left. Dialog messages with a true `from`, answers with a
// true `isdoctor`.
class DialogItemA : public DialogItem {
    Q_OBJECT
public:
    static inline const QColor FILL = QColor(0xDD, 0xDD, 0xDD);
    static constexpr double BOX_X = 156;

    DialogItemA(const QString& itemid, const QString& name, const QString& photo, const QString& content,
                const QString& datetime, int type = TEXT, Node* parent = nullptr);
};

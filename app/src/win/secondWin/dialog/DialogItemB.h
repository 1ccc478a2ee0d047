#pragma once

#include "DialogItem.h"

// The other side of a conversation: a light blue bubble on the left of the
// row, the photo on its right.
class DialogItemB : public DialogItem {
    Q_OBJECT
public:
    static inline const QColor FILL = QColor(0xD7, 0xE8, 0xFF);
    static constexpr double BOX_X = 34;

    DialogItemB(const QString& itemid, const QString& name, const QString& photo, const QString& content,
                const QString& datetime, int type = TEXT, Node* parent = nullptr);
};

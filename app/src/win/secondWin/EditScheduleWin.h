#pragma once

#include "display/Node.h"

#include <QPointer>
#include <QString>

class EasingAction;
class Rect;
class ScheduleForm;

// Changes or deletes a slot without a booking: the slot form loaded from the
// server, scrolled under a mask in the second layer; its pickers open in the
// third layer. After a change or deletion it closes as the header's back
// button closes it and the schedule list loads again. Registers in
// myEditScheduleWin.
class EditScheduleWin : public Node {
    Q_OBJECT
public:
    // Builds the window for slot `sid` and loads it. Without a parent it
    // adds itself to the second layer; the opening row slides it in.
    explicit EditScheduleWin(const QString& sid, Node* parent = nullptr);

    [[nodiscard]] QString sid() const { return m_sid; }
    // The five fields with their hints and the buttons, dayTxt to cancellBn.
    [[nodiscard]] ScheduleForm* form() const { return m_form; }

    Rect* mMask = nullptr;
    Node* mContent = nullptr;
    QPointer<EasingAction> myEasingAction;

protected:
    void onRemoved() override;

private:
    void buildLayout();
    void load();
    void save();
    void askDelete();
    void sendDelete();
    void closeChanged(const QString& toast);

    QString m_sid;
    ScheduleForm* m_form = nullptr;
};

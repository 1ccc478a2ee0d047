#pragma once

#include "display/Node.h"

#include <QString>

#include <functional>

class Label;
class Rect;
class TouchArea;

// One row of the booking lists: time, fee, patient and, in the schedule list,
// the slot's state. A quick tap opens the booking's detail, or the slot's
// editor for a slot nobody booked, in the second layer.
class BookingInfoCell : public Node {
    Q_OBJECT
public:
    // As designed; the row grows with its labels at a larger text scale.
    static constexpr double HEIGHT = 112;
    // A slot nobody booked.
    static constexpr int STATE_FREE = 0;

    // What opens the editor of slot `sid`; installed once at start-up. Rows of
    // free slots stay inert while it is empty.
    static inline std::function<Node*(const QString& sid)> makeSlotEditor;

    BookingInfoCell(qint64 bookingId, const QString& scheduleText, const QString& price, const QString& userName,
                    int state = 1, const QString& slotId = {}, bool showMarker = false, Node* parent = nullptr);

    // A price as the row shows it: the number in its shortest decimal form and
    // "元" (50.00 shows 50元); a text that is no number is shown as it came,
    // no price as nothing.
    [[nodiscard]] static QString priceText(const QString& price);

    qint64 bookingId() const { return m_bookingId; }
    QString slotId() const { return m_slotId; }

    TouchArea* editBooking = nullptr;
    Label* timeTxt = nullptr;
    Label* priceTxt = nullptr;
    Label* userNameTxt = nullptr;
    Node* selectState = nullptr;

protected:
    void onRemoved() override;

private:
    // Returns the marker's width.
    double buildMarker(int state);
    void open();

    qint64 m_bookingId;
    QString m_slotId;
};

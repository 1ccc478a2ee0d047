#pragma once

#include "BookingList.h"
#include "static/GetNetData.h"
#include "static/widgets/ListLoader.h"

#include <QList>

#include <functional>
#include <optional>

class BookingInfoCell;
class DateBar;
class ListContent;
class Rect;

// A list of the booking tab: rows of one whole-list reply under a mask,
// grouped under a date bar wherever the date changes, scrolled vertically,
// with horizontal swipes that switch to the neighbouring list. Loads and
// loads again through its ListLoader (retry prompt, pull past the top).
class BookingDataList : public BookingList {
    Q_OBJECT
public:
    using Swipe = std::function<void()>;

    // Clears the rows; the held reply stays.
    void clearBookingList();
    // Asks the server again; the rows shown stay until the reply replaces them.
    void resetBookingList() override;
    void reload() { m_loader->load(); }
    [[nodiscard]] ListLoader* loader() const { return m_loader; }

    ListContent* content() const { return m_content; }
    Rect* mask() const { return m_mask; }
    // The rows and date bars laid out, in order.
    QList<BookingInfoCell*> rows() const;
    QList<DateBar*> dateBars() const;

protected:
    // One row as a reply entry gives it.
    struct Row {
        QString date;
        qint64 bookingId = 0;
        QString schedule;
        QString price;
        QString name;
        int state = 1;
        QString slotId;
        bool marker = false;
    };

    // `left` runs on a swipe toward the right, `right` on one toward the left.
    BookingDataList(double maskHeight, Swipe left, Swipe right, Node* parent);

    // The rows of a reply; none when the reply has no list.
    using Rows = std::optional<QList<Row>>;

    // Sends the list's request; `ok` receives the reply's rows.
    virtual void request(Lifetime context, Overlay overlay, std::function<void(const Rows&)> ok,
                         GetNetData::Fail fail) = 0;

    // Returns the rows of a reply's `entries`, one each, none without a list.
    template <class Entry> static Rows rowsOf(const std::optional<QList<Entry>>& entries, Row (*rowOf)(const Entry&))
    {
        if (!entries)
            return std::nullopt;
        QList<Row> rows;
        for (const Entry& entry : *entries)
            rows.append(rowOf(entry));
        return rows;
    }

    // Always asks the server; a reply with a list is kept and laid out, one without counts as failed.
    void loadFromNet();
    // Lays the held reply out again (rows cleared first).
    void layOut();
    bool holdsReply() const { return m_rows.has_value(); }

    void onRemoved() override;

private:
    void send(Lifetime context, Overlay overlay, const ListLoader::Shown& shown, const ListLoader::Failed& failed);
    [[nodiscard]] QStringList rowKeys() const;

    Rect* m_mask;
    ListContent* m_content;
    ListLoader* m_loader;
    Rows m_rows;
};

#pragma once

#include "PageWin.h"

#include <QPointer>

class AllBookingDataList;
class ContentWin;
class Node;
class UntreatedBookingDataList;
class VideoTopBar;

// The booking tab (page 3): the top bar and, side by side, the untreated
// bookings and the schedule, one of them shown.
class VideoWin : public PageWin {
    Q_OBJECT
public:
    static constexpr int UNTREATED_LIST = 0;
    static constexpr int SCHEDULE_LIST = 1;
    static constexpr int SWITCH_MS = 200;

    // Registers itself in GlobalConstant::myVideoWin, goes into `content`,
    // builds both lists (each sends its request) and shows `subList`.
    explicit VideoWin(ContentWin* content, int subList = UNTREATED_LIST);

    // Slides to list `id` (UNTREATED_LIST or SCHEDULE_LIST) and marks its button.
    void initVideoWin(int id);
    void selectSubList(int marker, int list) override;
    void reloadLists() override;

    // The lists' visible height: the page's room below the top bar, plus the
    // 10 units the background reaches up under the bar.
    static double maskHeight();

    VideoTopBar* topBar() const { return m_topBar; }
    UntreatedBookingDataList* untreatedList() const;
    AllBookingDataList* scheduleList() const;
    int shownList() const { return m_shown; }

protected:
    void onRemoved() override;

private:
    void slide(Node* list, double x, double alpha);

    VideoTopBar* m_topBar;
    Node* m_background;
    QPointer<UntreatedBookingDataList> m_untreated;
    QPointer<AllBookingDataList> m_schedule;
    int m_shown = UNTREATED_LIST;
};

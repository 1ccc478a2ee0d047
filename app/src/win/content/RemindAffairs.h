#pragma once

#include "display/WindowSlot.h"
#include "static/widgets/ListContent.h"
#include "time/Timer.h"

#include <QString>

#include <array>
#include <functional>

class FooterWin;
class Label;
class PageWin;
struct NotificationReply;
class TouchArea;

// The reminder block of the home page: unread consultations, today's new
// bookings, video consultations still due today and blood-pressure warnings,
// asked for at once and then every 20 s, also while another tab shows, and at
// once when the live channel says bookings, warnings or counts changed (one
// request out at a time; an event meanwhile asks once more after it). The
// counts also feed the footer's badges. It is the content of a scrolled list.
class RemindAffairs : public ListContent {
    Q_OBJECT
public:
    static constexpr int POLL_MS = 20000;
    static constexpr double CARD_HEIGHT = 120;
    static constexpr double CARD_GAP = 20;

    // Adds itself to `parent`, builds the four reminders and sends the first
    // request; `maskHeight` is the height of the list's mask.
    RemindAffairs(double maskHeight, Node* parent);

    Label* messageTxt = nullptr;
    Label* newBookingTxt = nullptr;
    Label* queuedBookingTxt = nullptr;
    Label* bloodPressTxt = nullptr;

    TouchArea* messageBn = nullptr;
    TouchArea* newBookingBn = nullptr;
    TouchArea* queuedBookingBn = nullptr;
    TouchArea* bloodpressBn = nullptr;

    // The blood-pressure warning page of the last reply; empty until one came.
    QString warningURL;

    // Runs on every tick of the poll (not at the first request), after the reminders are asked for.
    std::function<void()> onPoll;

protected:
    void onRemoved() override;

private:
    struct Card {
        Label* text;
        TouchArea* button;
    };

    Card buildCard(int index, double top);
    void followLiveEvents();
    void askAtOnce();
    void requestReminders();
    void answered();
    void showReminders(const NotificationReply& reply);
    // Shows the counts kept from the last session until the first reply.
    void showKeptReminders();
    void openWarningPage() const;
    // Shows tab `page`, chooses its first list in the page registered in
    // `pageWin` (made by the showing), then runs the footer's press of that tab.
    static void openTab(int page, const WindowSlot<PageWin>& pageWin, void (FooterWin::*press)());

    Timer m_timer{lifetime(), POLL_MS};
    std::array<Card, 4> m_cards{};
    bool m_pending = false;
    bool m_again = false;
    bool m_hasShown = false;
};

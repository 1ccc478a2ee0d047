#pragma once

#include "display/Node.h"

#include <QJsonValue>
#include <QString>

#include <array>

class Frames;
class Label;
class Rect;
class TouchArea;

// The tab bar at the bottom of the main frame: five tabs that switch the
// content area and report the page to the statistics page, and two badges
// with the unread consultations and the new bookings.
class FooterWin : public Node {
    Q_OBJECT
public:
    static constexpr int TAB_COUNT = 5;
    static constexpr double TAB_WIDTH = 144;
    static constexpr double ICON_SIZE = 48;
    static constexpr double BADGE_HEIGHT = 30;

    // Registers itself in GlobalConstant::myFooterWin; both badges hidden.
    FooterWin();

    void clickColumnBn();
    void clickReplyBn();
    void clickRemindBn();
    void clickVideoBn();
    void clickPersonalBn();

    // Gives the tabs the looks of page `frameId` being selected; other ids change nothing.
    void setFrameJump(int frameId);

    // The latest counts received, by the footer itself or by the home page's poll.
    int messageNum = 0;
    int newBookingNum = 0;

    // Tab buttons by page: column, consultations, home, bookings, personal centre.
    // Frame 1 and 2 are their two looks.
    Frames* columnBn = nullptr;
    Frames* replyBn = nullptr;
    Frames* remindBn = nullptr;
    Frames* videoBn = nullptr;
    Frames* personalBn = nullptr;

    // Badge over the consultation tab and its number.
    Node* message = nullptr;
    Label* messageNumTxt = nullptr;
    // Badge over the booking tab and its number.
    Node* video = nullptr;
    Label* bookingNum = nullptr;

    // The touch area of tab `page` (0 to 4).
    TouchArea* tabArea(int page) const { return m_areas[page]; }

protected:
    void onRemoved() override;

private:
    struct Badge {
        Node* node;
        Rect* pill;
        Label* number;
    };

    void buildBar();
    Frames* buildTab(int page);
    Node* buildLook(int page, bool selected);
    Badge buildBadge(int page);
    // What a screen reader says for tab `page`: its caption and the count of its badge.
    QString spokenName(int page) const;
    void press(int page);
    void requestCounts();
    void showBadge(const Badge& badge, int count);
    void setTabsActive(bool active);

    std::array<Frames*, TAB_COUNT> m_tabs{};
    std::array<TouchArea*, TAB_COUNT> m_areas{};
    Badge m_message{};
    Badge m_video{};
};

#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class FingerFollower;
class TouchArea;

// Tells a tap from a drag on a touch area that lives inside scrolled content.
// A tap is released less than myClickTimer ms after the press and, for list
// rows, also moved less than myMoveArea units on each axis in the area's own
// coordinates. A list moves its rows with the finger, so a vertical drag shows
// up as little movement there; the time limit is what tells a drag apart.
// Thumbnails and the picture viewer use the time limit alone.
//
//     new TapTest(mArea, [this] { openDetail(); });
//
// The test takes over the area's onPress and belongs to the area.
class TapTest : public QObject {
    Q_OBJECT
public:
    enum class Rule { TimeAndMovement, TimeOnly };

    TapTest(TouchArea* area, std::function<void()> onTap, Rule rule = Rule::TimeAndMovement);

private:
    void pressed(QPointF local);
    void released(QPointF stagePos);
    bool isTap(QPointF stagePos) const;

    QPointer<TouchArea> m_area;
    std::function<void()> m_onTap;
    Rule m_rule;
    QPointF m_downLocal;
    qint64 m_downTime = 0;
    FingerFollower* m_finger;
};

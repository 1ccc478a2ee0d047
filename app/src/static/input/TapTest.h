#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class FingerFollower;
class TouchArea;

// Tells a tap from a drag on a touch area that lives inside scrolled content.
//
// List rows (TimeAndMovement): a tap is released less than myClickTimer ms
// after the press and moved less than myMoveArea units on each axis in the
// area's own coordinates. A list moves its rows with the finger, so a vertical
// drag shows up as little movement there; the time limit is what tells a drag
// apart. Thumbnails and the picture viewer use the time limit alone (TimeOnly).
//
// Buttons that are not list rows (Button): a press of any length opens on
// release, unless the finger travelled myMoveArea units or more on an axis
// while it was down (the content was really dragged). Travel is the finger's
// way over the screen in the area's units, so content that follows the finger
// still shows it.
//
//     new TapTest(mArea, [this] { openDetail(); });
//     new TapTest(mCard, [this] { openTab(); }, TapTest::Rule::Button);
//
// The test takes over the area's onPress and belongs to the area.
class TapTest : public QObject {
    Q_OBJECT
public:
    enum class Rule { TimeAndMovement, TimeOnly, Button };

    TapTest(TouchArea* area, std::function<void()> onTap, Rule rule = Rule::TimeAndMovement);

private:
    void pressed(QPointF local);
    void followed();
    void released(QPointF stagePos);
    bool isTap(QPointF stagePos) const;
    bool isRowTap(QPointF stagePos) const;
    // Whether the finger at `stagePos` is myMoveArea units or more from the press.
    bool travelledFar(QPointF stagePos) const;

    QPointer<TouchArea> m_area;
    std::function<void()> m_onTap;
    Rule m_rule;
    QPointF m_downLocal;
    QPointF m_downStage;
    qint64 m_downTime = 0;
    bool m_dragged = false;
    FingerFollower* m_finger;
};

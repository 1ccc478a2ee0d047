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
// after the press, and the finger never travelled myMoveArea units or more on
// an axis while it was down. Travel is the finger's way over the screen in the
// area's units, not its way over the row: a list carries its rows with the
// finger, so a quick flick would hardly move in the row's own coordinates.
// Thumbnails and the picture viewer use the time limit alone (TimeOnly).
//
// Buttons that are not list rows (Button): a press of any length opens on
// release, unless the finger travelled as above (the content was really dragged).
//
//     new TapTest(mArea, [this] { openDetail(); });
//     new TapTest(mCard, [this] { openTab(); }, TapTest::Rule::Button);
//
// The test takes over the area's onPress and belongs to the area. A tap that
// removes the area's own window leaves a TapShield over its spot.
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
    bool stayedPut(QPointF stagePos) const;
    // Whether the finger at `stagePos` is myMoveArea units or more from the press.
    bool travelledFar(QPointF stagePos) const;

    QPointer<TouchArea> m_area;
    std::function<void()> m_onTap;
    Rule m_rule;
    QPointF m_downStage;
    qint64 m_downTime = 0;
    bool m_dragged = false;
    FingerFollower* m_finger;
};

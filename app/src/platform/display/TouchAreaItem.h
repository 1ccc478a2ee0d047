/*
 * A Qt Quick item that overrides mouse press, release and ungrab handling and points weakly to a
 * TouchArea, reading null once that is deleted.
 */
#pragma once

#include <QPointer>
#include <QQuickItem>

class TouchArea;

class TouchAreaItem : public QQuickItem {
    Q_OBJECT
public:
    TouchAreaItem();
    void attach(TouchArea* area) { m_area = area; }
    [[nodiscard]] TouchArea* area() const { return m_area; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    QPointer<TouchArea> m_area;
};

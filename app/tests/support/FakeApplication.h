#pragma once

#include "system/Application.h"

#include <QList>

// The application object for tests: a set system description and screen,
// recorded exits and keep-awake requests, and back-key presses, activations
// and trips to the background on demand.
class FakeApplication : public Application {
    Q_OBJECT
public:
    QString osDescription() const override { return m_osDescription; }
    QSize screenResolution() const override { return m_resolution; }
    void exit() override { ++m_exits; }
    void keepScreenAwake(bool on) override { m_keepAwake.append(on); }

    void setOsDescription(const QString& text) { m_osDescription = text; }
    void setScreenResolution(QSize size) { m_resolution = size; }
    int exitCalls() const { return m_exits; }
    const QList<bool>& keepAwakeCalls() const { return m_keepAwake; }

    // Presses the back key; returns whether a handler suppressed the system's action.
    bool pressBack();
    void activate() { emit activated(); }
    void sendToBackground() { emit backgrounded(); }

private:
    QString m_osDescription = QStringLiteral("Android 13 (Linux)");
    QSize m_resolution{720, 1280};
    int m_exits = 0;
    QList<bool> m_keepAwake;
};

#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT (a service manager's stop, Ctrl-C, a test harness) into
// a quit of the event loop, so the server stops serving, lets the requests in
// progress finish and closes its store instead of dying in the middle of them. A
// second signal while it winds down ends it at once, as without this.
class StopSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one instance per process.
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    void received();

    QSocketNotifier* m_notifier = nullptr;
};

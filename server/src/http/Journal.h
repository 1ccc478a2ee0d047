#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>

class IncomingRequest;

// --journal: every request received, as the app's integration tests read it back
// from GET /_journal. Bounded so a long demo run cannot grow without limit.
class Journal {
public:
    void record(const IncomingRequest& request);
    QJsonArray entries() const;
    void clear();

    static constexpr int MaxEntries = 20000;

private:
    mutable QMutex m_mutex; // requests are recorded from every worker thread
    QList<QJsonObject> m_entries;
};

#pragma once

#include "system/SystemBrowser.h"

#include <QList>

// Records the addresses the app opens in the system browser; refuses what is
// not http or https, as the real one does.
class RecordingSystemBrowser : public SystemBrowser {
    Q_OBJECT
public:
    bool open(const QUrl& url) override;
    const QList<QUrl>& opened() const { return m_opened; }
    const QList<QUrl>& refused() const { return m_refused; }

private:
    QList<QUrl> m_opened;
    QList<QUrl> m_refused;
};

#pragma once

#include "system/SystemBrowser.h"

#include <QList>
#include <QStringList>

// Records the addresses the app opens in the system browser. It opens what the
// real one would: web addresses, and store addresses of the schemes given to
// setStoreSchemes() (none, as on a desktop, until told otherwise).
class RecordingSystemBrowser : public SystemBrowser {
    Q_OBJECT
public:
    bool open(const QUrl& url) override;
    // Makes the double stand in for a phone whose store takes these schemes (lower case).
    void setStoreSchemes(const QStringList& schemes) { m_storeSchemes = schemes; }
    const QList<QUrl>& opened() const { return m_opened; }
    const QList<QUrl>& refused() const { return m_refused; }

protected:
    bool handlesStoreScheme(const QString& scheme) const override { return m_storeSchemes.contains(scheme); }

private:
    QStringList m_storeSchemes;
    QList<QUrl> m_opened;
    QList<QUrl> m_refused;
};

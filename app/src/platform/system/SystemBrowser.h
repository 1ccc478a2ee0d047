#pragma once

#include <QObject>
#include <QUrl>

// Opens an address outside the app. Only http and https are opened.
class SystemBrowser : public QObject {
    Q_OBJECT
public:
    static SystemBrowser* instance();
    static void setInstance(SystemBrowser* b);
    static bool isWebAddress(const QUrl& url);

    // Returns false when the address was not opened.
    virtual bool open(const QUrl& url) = 0;
};

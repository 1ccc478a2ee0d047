#pragma once

#include <QString>

// Turns stored server-relative paths ("/quorina/media/…") into the absolute
// addresses clients are given, based on the public base address (--public-url).
class PublicUrls {
public:
    explicit PublicUrls(QString base);

    QString base() const { return m_base; }
    // "" stays "", "/x" becomes base + "/x", anything else (already absolute) is kept.
    QString absolute(const QString& pathOrUrl) const;
    // The inverse for addresses of this server: stored relative, they survive a
    // change of --public-url or port.
    QString relative(const QString& url) const;

private:
    QString m_base;
};

#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

// The list of picture addresses a strip of thumbnails belongs to: the caller's
// own list, shared with its thumbnails and the viewer, not copied, so a caller
// that deletes a picture edits the list they all read.
using PictureUrls = std::shared_ptr<QStringList>;

// Only web pictures are loaded: an address of any other scheme (a file, a
// bundled resource, anything a server might slip in) stays blank.
[[nodiscard]] inline bool isWebPicture(const QString& address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

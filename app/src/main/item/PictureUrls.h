#pragma once

#include "system/SystemBrowser.h"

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
    return SystemBrowser::isWebAddress(QUrl(address));
}

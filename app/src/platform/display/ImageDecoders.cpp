#include "ImageDecoders.h"

#include <QImageReader>
#include <QThreadPool>

void ImageDecoders::loadInBackground()
{
    // Listing the formats loads every decoder plugin; the loader locks itself.
    QThreadPool::globalInstance()->start([] { (void)QImageReader::supportedImageFormats(); });
}

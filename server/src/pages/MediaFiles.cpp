/*
 * Delivers stored media files over HTTP, whole or as one byte range. serve() turns the request
 * path into a file, reads it completely into memory and lets ranged() cut out the requested part,
 * then adds headers shared by full, partial and refused ranges.
 */
#include "MediaFiles.h"
#include "core/ServerContext.h"
#include "http/IncomingRequest.h"
#include "media/MediaStore.h"

#include <QFile>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

OutgoingResponse MediaFiles::serve(const ServerContext& context, const IncomingRequest& request)
{
    const QString name = request.path.mid(QString::fromLatin1(MediaStore::UrlPrefix).size());
    const QString path = context.media.filePath(name);
    QFile file(path);
    // An empty path means the store has no file for this name, so it is tested before opening.
    // Returning here keeps the year-long caching below off the 404.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return OutgoingResponse::bytes("not found", "text/plain; charset=utf-8", 404);
    const QByteArray type = name.endsWith(u".mp3"_s) ? "audio/mpeg" : "image/jpeg";
    OutgoingResponse response = ranged(file.readAll(), type, request.header("range"));
    // Names are random and files never change: caches may keep them.
    // nosniff: a browser shows the file only as the type it is served as.
    return response.withHeader("Accept-Ranges", "bytes")
        .withHeader("Cache-Control", "public, max-age=31536000")
        .withHeader("X-Content-Type-Options", "nosniff");
}

// For 1000 bytes, "bytes=0-499" sends 500, "bytes=-200" starts at 800, and "bytes=900-5000" is cut
// to 900-999. A missing, malformed or multiple range gets the whole file.
OutgoingResponse MediaFiles::ranged(const QByteArray& data, const QByteArray& type, const QByteArray& range)
{
    static const QRegularExpression single(u"^bytes=(\\d*)-(\\d*)$"_s);
    const QRegularExpressionMatch match = single.match(QString::fromLatin1(range.trimmed()));
    if (range.isEmpty() || !match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
        return OutgoingResponse::bytes(data, type);

    const qint64 size = data.size();
    qint64 first = 0;
    qint64 last = size - 1;
    if (match.captured(1).isEmpty()) { // suffix range: the last N bytes
        first = std::max<qint64>(0, size - match.captured(2).toLongLong());
    } else {
        first = match.captured(1).toLongLong();
        if (!match.captured(2).isEmpty())
            last = std::min(last, match.captured(2).toLongLong());
    }
    // Reached by a start at or past the end, a reversed range, or any range on an empty file. The
    // reply names the real size so the client can ask again.
    if (first >= size || first > last) {
        return OutgoingResponse::bytes({}, type, 416)
            .withHeader("Content-Range", "bytes */" + QByteArray::number(size));
    }
    // Both ends are inclusive, hence the + 1: 0-499 is 500 bytes.
    OutgoingResponse response = OutgoingResponse::bytes(data.mid(first, last - first + 1), type, 206);
    return response.withHeader("Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) +
                                                    '/' + QByteArray::number(size));
}

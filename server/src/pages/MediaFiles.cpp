/*
 * Answers a media request with a stored file, whole or in part. serve() turns the request path
 * into a name, reads that file into memory and hands it to ranged(), which picks status and bytes
 * by the Range header. serve() then adds the caching headers to whatever came back.
 */
#include "MediaFiles.h"
#include "core/ServerContext.h"
#include "http/IncomingRequest.h"
#include "media/MediaStore.h"

#include <QFile>
#include <QRegularExpression>

#include <limits>

using namespace Qt::Literals::StringLiterals;

OutgoingResponse MediaFiles::serve(const ServerContext& context, const IncomingRequest& request)
{
    const QString name = request.path.mid(QString::fromLatin1(MediaStore::UrlPrefix).size());
    const QString path = context.media.filePath(name);
    QFile file(path);
    // An empty path from the store gets the same 404 as a file that cannot be opened.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return OutgoingResponse::bytes("not found", "text/plain; charset=utf-8", 404);
    const QByteArray type = name.endsWith(u".mp3"_s) ? "audio/mpeg" : "image/jpeg";
    OutgoingResponse response = ranged(file.readAll(), type, request.header("range"));
    // Names are random and files never change: caches may keep them.
    return response.withHeader("Accept-Ranges", "bytes").withHeader("Cache-Control", "public, max-age=31536000");
}

namespace {

// A byte position as the header writes it; one too long for 64 bits is beyond any file.
qint64 position(const QString& digits)
{
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? value : std::numeric_limits<qint64>::max();
}

} // namespace

OutgoingResponse MediaFiles::ranged(const QByteArray& data, const QByteArray& type, const QByteArray& range)
{
    static const QRegularExpression single(u"^bytes=(\\d*)-(\\d*)$"_s);
    const QRegularExpressionMatch match = single.match(QString::fromLatin1(range.trimmed()));
    // A header of another form, such as several ranges in one, is ignored and the whole file sent.
    if (range.isEmpty() || !match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
        return OutgoingResponse::bytes(data, type);

    const qint64 size = data.size();
    qint64 first = 0;
    qint64 last = size - 1;
    if (match.captured(1).isEmpty()) { // suffix range: the last N bytes
        // With 2000 bytes, bytes=-500 gives 1500 to 1999; a suffix longer than the file starts at
        // 0.
        first = std::max<qint64>(0, size - position(match.captured(2)));
    } else {
        first = position(match.captured(1));
        if (!match.captured(2).isEmpty())
            last = std::min(last, position(match.captured(2)));
    }
    // An empty file has no byte to give, and bytes=-0 puts first at size, so both end here.
    if (first >= size || first > last) {
        return OutgoingResponse::bytes({}, type, 416)
            .withHeader("Content-Range", "bytes */" + QByteArray::number(size));
    }
    // Both ends are inclusive, hence the + 1: bytes=0-99 of 2000 sends 100 bytes as 0-99/2000.
    OutgoingResponse response = OutgoingResponse::bytes(data.mid(first, last - first + 1), type, 206);
    return response.withHeader("Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) +
                                                    '/' + QByteArray::number(size));
}

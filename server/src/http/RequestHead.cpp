/*
 * Parses the start of a connection's input into a request head without consuming the buffer.
 * parse() finds the closing blank line, checks the size limit, splits the request line and passes
 * each further line to readField(), which picks out the few fields that are kept. Nothing is
 * remembered between calls, so an Incomplete head is scanned from the beginning again on the next
 * one.
 */
#include "RequestHead.h"

#include <QList>

namespace {

bool isDigits(const QByteArray& text)
{
    // A number of 18 digits always fits a qint64, so the toLongLong() in readField() cannot
    // overflow.
    return !text.isEmpty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isToken(const QByteArray& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Just after the blank line that ends a head (CRLF CRLF, or bare LFs as some clients
// send), or -1.
qsizetype headEnd(const QByteArray& buffer, qsizetype from)
{
    for (qsizetype at = buffer.indexOf('\n', from); at >= 0; at = buffer.indexOf('\n', at + 1)) {
        if (at + 1 < buffer.size() && buffer[at + 1] == '\n')
            return at + 2;
        if (at + 2 < buffer.size() && buffer[at + 1] == '\r' && buffer[at + 2] == '\n')
            return at + 3;
    }
    return -1;
}

} // namespace

RequestHead::Status RequestHead::parse(const QByteArray& buffer, qsizetype maxBytes, RequestHead* head,
                                       qsizetype* length)
{
    // Blank lines before a request line are allowed (a client's stray CRLF).
    qsizetype start = 0;
    while (start < buffer.size() && (buffer[start] == '\r' || buffer[start] == '\n'))
        ++start;
    // Counted from the start of buffer, skipped blank lines included: CRLF, "GET / HTTP/1.1",
    // CRLF, CRLF gives 20.
    const qsizetype end = headEnd(buffer, start);
    if (end < 0)
        return buffer.size() > maxBytes ? Status::TooLarge : Status::Incomplete;
    // Also checked for a finished head, so the verdict is the same whether it came whole or in
    // pieces.
    if (end > maxBytes)
        return Status::TooLarge;
    *length = end;

    *head = RequestHead();
    // The trim drops the closing blank line, which readField() would refuse. CRs left at the line
    // ends go in the later trims.
    const QList<QByteArray> lines = buffer.sliced(start, end - start).trimmed().split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    // Single spaces only: a doubled one gives a fourth, empty part.
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || requestLine[1].isEmpty() ||
        !requestLine[2].startsWith("HTTP/1."))
        return Status::Malformed;
    head->method = requestLine[0];
    head->target = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!head->readField(lines[i]))
            return Status::Malformed;
    }
    return Status::Complete;
}

bool RequestHead::readField(const QByteArray& line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    const QByteArray name = line.first(colon).trimmed().toLower();
    const QByteArray value = line.sliced(colon + 1).trimmed();
    if (name == "transfer-encoding") {
        chunked = true;
    } else if (name == "content-length") {
        if (!isDigits(value))
            return false;
        const qint64 given = value.toLongLong();
        // m_lengthSeen tells a given 0 from no field at all: 0 followed by 5 is refused, 5
        // followed by 5 passes.
        if (m_lengthSeen && given != contentLength)
            return false; // two different lengths: which one a proxy used is unknown
        m_lengthSeen = true;
        contentLength = given;
    } else if (name == "upgrade") {
        webSocket = value.compare("websocket", Qt::CaseInsensitive) == 0;
    } else if (name == "x-forwarded-for") {
        forwardedFor += (forwardedFor.isEmpty() ? "" : ",") + value;
    }
    return true;
}

// A target of "/a?x=1#top" gives "x=1".
QByteArray RequestHead::rawQuery() const
{
    const qsizetype question = target.indexOf('?');
    if (question < 0)
        return {};
    QByteArray query = target.sliced(question + 1);
    const qsizetype hash = query.indexOf('#');
    return hash < 0 ? query : query.first(hash);
}

#pragma once

#include <QByteArray>

// The head of one HTTP/1.1 request (request line and header fields), read by the
// connection gate before Qt HTTP Server sees the request, so limits apply before
// any body is buffered.
class RequestHead {
public:
    enum class Status {
        Incomplete, // the blank line that ends the head has not arrived yet
        Complete,
        Malformed,
        TooLarge, // no end within the limit
    };

    // Looks for a head at the start of buffer; *length is its size in bytes with the
    // blank line when Complete.
    static Status parse(const QByteArray& buffer, qsizetype maxBytes, RequestHead* head, qsizetype* length);

    QByteArray method;
    QByteArray target; // as sent: path, '?' and the query, still percent-encoded
    qint64 contentLength = 0;
    bool chunked = false;    // a Transfer-Encoding was given
    QByteArray forwardedFor; // every X-Forwarded-For field, joined by ','
    bool webSocket = false;  // asks for an upgrade to a WebSocket

    QByteArray rawQuery() const; // after '?', without a '#fragment'

private:
    bool readField(const QByteArray& line);

    bool m_lengthSeen = false;
};

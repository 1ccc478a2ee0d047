#pragma once

#include "http/OutgoingResponse.h"

struct ServerContext;
class IncomingRequest;

// The public side of a column post: its web page (the share link, which counts a
// read and takes a praise) and its QR-code picture.
class ArticlePages {
public:
    static OutgoingResponse post(const ServerContext& context, const IncomingRequest& request);
    static OutgoingResponse qrCode(const ServerContext& context, const IncomingRequest& request);

private:
    static qint64 postId(const IncomingRequest& request, const QString& key);
    static QString media(const ServerContext& context, int kind, const QString& link);
    // Adds one praise to the post unless this address praised it today already.
    static void praise(const ServerContext& context, qint64 id, const QString& address);
};

/*
 * Reads a refused reply's msg both as the words to show and as a sign that repeating the request
 * is pointless.
 */
#include "ReplyRefusal.h"

#include "ReplyMember.h"

namespace {
// Shown when the server refuses without saying why.
const QString RefusedText = QStringLiteral("请求未成功，请稍后重试");
} // namespace

QString ReplyRefusal::textOf(const QJsonObject& reply)
{
    const QString text = ReplyMember::shownOrEmpty(reply, QStringLiteral("msg"));
    return text.trimmed().isEmpty() ? RefusedText : text;
}

bool ReplyRefusal::isFinal(const QJsonObject& reply, int status)
{
    // A msg with status 422 is final; with 503, or when blank, it is not.
    return status < 500 && !ReplyMember::shownOrEmpty(reply, QStringLiteral("msg")).trimmed().isEmpty();
}

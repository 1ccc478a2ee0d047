/*
 * Decides which replies are kept and under what key, and lets a page replay them. keep() and
 * keptReply() meet through keyOf(), so url and body must match on both sides. replay() only raises
 * a flag around the page's own sending code, so isReplaying() has to be asked while the request is
 * being sent, not later.
 */
#include "KeptReplies.h"

#include "static/GlobalConstant.h"
#include "store/ReplyCache.h"

#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

#include <utility>

namespace {
bool g_replaying = false;

bool isKeptScript(const QString& address)
{
    const QString* const kept[] = {
        &GlobalConstant::nDoctorInfoURL,        &GlobalConstant::nDoctorNotificationURL,
        &GlobalConstant::nDoctorBookingListURL, &GlobalConstant::nDoctorScheduleListURL,
        &GlobalConstant::nDoctorMessageURL,     &GlobalConstant::nTabListURL,
        &GlobalConstant::nDoctorArticleListURL,
    };
    // Addresses still empty are skipped, or a request with an empty address would count as a kept
    // script.
    for (const QString* script : kept)
        if (!script->isEmpty() && *script == address)
            return true;
    return false;
}
} // namespace

KeptReplies& KeptReplies::hub()
{
    static KeptReplies one;
    return one;
}

QString KeptReplies::keyOf(const QString& url, const Body& body)
{
    QUrl address(url);
    QUrlQuery query(address);
    // Requests that differ only in `rand`, such as 0.25 and 0.75, get one key; otherwise a kept
    // reply would hardly be found again.
    query.removeAllQueryItems(QStringLiteral("rand"));
    address.setQuery(query.isEmpty() ? QString() : query.query(QUrl::FullyEncoded));
    const QString script = address.toString(QUrl::RemoveQuery);
    if (!isKeptScript(script))
        return {};
    QString key = address.toString(QUrl::FullyEncoded);
    // Form fields are part of the key, so requests for two doctors or two pages do not share a
    // reply. A raw body adds nothing to it.
    if (const auto* fields = std::get_if<FormFields>(&body))
        key += QLatin1Char('\n') + QString::fromLatin1(fields->encode());
    return key;
}

void KeptReplies::keep(const QString& key, const QByteArray& reply)
{
    if (!key.isEmpty())
        ReplyCache::keep(key, reply);
}

void KeptReplies::replay(const std::function<void()>& sendRequest)
{
    // The earlier value is put back, so an inner replay() does not end the outer one.
    const bool outer = std::exchange(g_replaying, true);
    sendRequest();
    g_replaying = outer;
}

bool KeptReplies::isReplaying()
{
    return g_replaying;
}

QJsonObject KeptReplies::keptReply(const QString& url, const Body& body)
{
    const QString key = keyOf(url, body);
    if (key.isEmpty())
        return {};
    return QJsonDocument::fromJson(ReplyCache::find(key)).object();
}

void KeptReplies::announceSignIn()
{
    emit hub().signedIn();
}

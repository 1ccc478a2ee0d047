/*
 * Gives each network manager it creates a disk cache for pictures, and has GET requests answered
 * from that cache alone while offline. The offline flag is one atomic shared by the whole process
 * and read at every GET, so managers made earlier follow a change from their next request.
 */
#include "PictureCache.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>

namespace {
// Asks the cache alone while offline, so a picture seen before shows instead of failing.
class CachingManager : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& original, QIODevice* data) override
    {
        QNetworkRequest request(original);
        // AlwaysCache never falls back to the network, so a picture that is not cached fails here.
        if (op == GetOperation && PictureCache::isOffline())
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysCache);
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};
} // namespace

QString PictureCache::directoryIn(const QString& dataDirectory)
{
    return QDir(dataDirectory).filePath(QStringLiteral("pictures"));
}

void PictureCache::setOffline(bool offline)
{
    s_offline = offline;
}

bool PictureCache::isOffline()
{
    return s_offline;
}

PictureCache::PictureCache(const QString& dataDirectory) : m_directory(directoryIn(dataDirectory)) {}

QNetworkAccessManager* PictureCache::create(QObject* parent)
{
    auto* manager = new CachingManager(parent);
    // The cache is a child of its manager and goes with it.
    auto* cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(m_directory);
    cache->setMaximumCacheSize(MAX_BYTES);
    manager->setCache(cache);
    return manager;
}

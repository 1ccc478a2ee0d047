#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

#include <atomic>

// Pictures from the network (photos, thumbnails) go through a disk cache in the data
// directory, so that those seen before still show while the server is out of reach.
// Installed on the engine that loads the pictures; its managers are made on the engine's
// loading threads.
class PictureCache : public QQmlNetworkAccessManagerFactory {
public:
    static constexpr qint64 MAX_BYTES = 50LL * 1024 * 1024;

    // The cache's folder under `dataDirectory`.
    [[nodiscard]] static QString directoryIn(const QString& dataDirectory);
    // While offline, pictures come from the cache without asking the network.
    static void setOffline(bool offline);
    [[nodiscard]] static bool isOffline();

    // Makes the managers' cache in `dataDirectory`.
    explicit PictureCache(const QString& dataDirectory);
    QNetworkAccessManager* create(QObject* parent) override;

private:
    QString m_directory;
    static inline std::atomic<bool> s_offline = false;
};

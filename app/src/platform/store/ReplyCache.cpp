#include "ReplyCache.h"

#include "store/AccountData.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <memory>

namespace {

const QString CreateTable =
    QStringLiteral("CREATE TABLE IF NOT EXISTS replies (key TEXT PRIMARY KEY, body BLOB NOT NULL)");

// One connection per thread: a Qt SQL connection may only be used by the thread that opened it.
class Connection {
public:
    Connection(const QString& name, const QString& path) : m_name(name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            qWarning("reply cache: %s", qPrintable(db.lastError().text()));
            return;
        }
        // The reader on the interface thread never waits for the writer.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout=2000"));
        QSqlQuery(db).exec(CreateTable);
        m_open = true;
    }
    ~Connection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    [[nodiscard]] QByteArray find(const QString& key) const
    {
        if (!m_open)
            return {};
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.prepare(QStringLiteral("SELECT body FROM replies WHERE key = ?"));
        query.addBindValue(key);
        if (!query.exec() || !query.next())
            return {};
        return query.value(0).toByteArray();
    }

    void keep(const QString& key, const QByteArray& body) const
    {
        if (!m_open)
            return;
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.prepare(QStringLiteral("INSERT OR REPLACE INTO replies (key, body) VALUES (?, ?)"));
        query.addBindValue(key);
        query.addBindValue(body);
        if (!query.exec())
            qWarning("reply cache: %s", qPrintable(query.lastError().text()));
    }

private:
    QString m_name;
    bool m_open = false;
};

// SQLite gives the file the process's default mode; it is made first, private.
bool makePrivateFile(const QString& path)
{
    QFile file(path);
    if (!file.exists() && !file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// The open file: a reading connection here, and a worker thread that owns the writing one.
class OpenCache {
public:
    explicit OpenCache(const QString& path)
        : m_path(path), m_reader(QStringLiteral("reply-cache-reader"), path), m_writerContext(new QObject)
    {
        m_writerContext->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_writerContext, &QObject::deleteLater);
        m_thread.start();
        onWorker([this, path] { m_writer = std::make_unique<Connection>(QStringLiteral("reply-cache-writer"), path); },
                 Qt::QueuedConnection);
        m_closer = AccountData::addCloser([] { ReplyCache::close(); });
    }
    ~OpenCache()
    {
        AccountData::removeCloser(m_closer);
        onWorker([this] { m_writer.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    OpenCache(const OpenCache&) = delete;
    OpenCache& operator=(const OpenCache&) = delete;

    [[nodiscard]] const QString& path() const { return m_path; }

    [[nodiscard]] QByteArray find(const QString& key) const
    {
        const auto written = m_written.constFind(key);
        return written != m_written.cend() ? *written : m_reader.find(key);
    }

    void keep(const QString& key, const QByteArray& body)
    {
        m_written.insert(key, body);
        onWorker([this, key, body] { m_writer->keep(key, body); }, Qt::QueuedConnection);
    }

    // The worker runs its tasks in order: an empty one returns after all before it.
    void flush()
    {
        onWorker([] {}, Qt::BlockingQueuedConnection);
    }

private:
    template <class Task> void onWorker(Task task, Qt::ConnectionType type)
    {
        QMetaObject::invokeMethod(m_writerContext, std::move(task), type);
    }

    QString m_path;
    Connection m_reader;
    QThread m_thread;
    QObject* m_writerContext;             // lives in m_thread, deleted when it ends
    std::unique_ptr<Connection> m_writer; // used on m_thread only
    // What this run wrote: read back without waiting for the worker.
    QHash<QString, QByteArray> m_written;
    int m_closer = 0;
};

std::unique_ptr<OpenCache> g_cache;

void closeAtExit()
{
    g_cache.reset();
}

// The cache of the doctor signed in now, opened on first use; null while nobody is.
OpenCache* current()
{
    const QString path = AccountData::filePath(ReplyCache::FILE_NAME);
    if (g_cache && g_cache->path() != path)
        g_cache.reset();
    if (!g_cache && !path.isEmpty() && makePrivateFile(path)) {
        // The worker thread ends while the application object still exists.
        static const bool closedAtExit = (qAddPostRoutine(closeAtExit), true);
        Q_UNUSED(closedAtExit);
        g_cache = std::make_unique<OpenCache>(path);
    }
    return g_cache.get();
}

} // namespace

QByteArray ReplyCache::find(const QString& key)
{
    OpenCache* cache = current();
    return cache ? cache->find(key) : QByteArray();
}

void ReplyCache::keep(const QString& key, const QByteArray& body)
{
    if (OpenCache* cache = current())
        cache->keep(key, body);
}

void ReplyCache::flush()
{
    if (g_cache)
        g_cache->flush();
}

void ReplyCache::close()
{
    // Reset first: a closer run from the destructor finds nothing left to close.
    std::unique_ptr<OpenCache> closing = std::move(g_cache);
}

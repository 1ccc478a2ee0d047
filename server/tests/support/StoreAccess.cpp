/*
 * Opens its own connection to a test server's store for each call, runs one statement and reports
 * failure as a warning and false instead of an exception. databaseValue() is the short form for
 * reading.
 */
#include "StoreAccess.h"
#include "TestServer.h"
#include "core/Database.h"
#include "core/DatabaseError.h"
#include "core/DatabaseTarget.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

bool onDatabase(const TestServer& server, const QString& sql, const QVariantList& binds, QVariant* value)
{
    const QStringList store = server.storeArguments();
    QString problem;
    // No store arguments means the SQLite file in the data directory; otherwise the second
    // argument is the database URL.
    const std::optional<DatabaseTarget> target =
        store.isEmpty() ? DatabaseTarget::sqlite(QDir(server.dataDir()).filePath(u"tessara.db"_s))
                        : DatabaseTarget::fromUrl(store.value(1), &problem);
    const std::unique_ptr<Database> db = target ? Database::open(*target, &problem) : nullptr;
    if (!db) {
        qWarning("%s", qPrintable(problem));
        return false;
    }
    try {
        if (binds.isEmpty() && !value)
            db->execute(sql);
        else if (value)
            *value = db->scalar(sql, binds);
        else
            db->run(sql, binds);
        return true;
    } catch (const DatabaseError& error) {
        qWarning("%s", error.what());
        return false;
    }
}

QVariant databaseValue(const TestServer& server, const QString& sql, const QVariantList& binds)
{
    QVariant value;
    // The result is ignored here, so a failed statement yields an invalid QVariant and only the
    // warning tells why.
    onDatabase(server, sql, binds, &value);
    return value;
}

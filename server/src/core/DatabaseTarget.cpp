/*
 * Turns the choice of store into a DatabaseTarget. choose() takes the SQLite file when no URL is
 * given, otherwise fromUrl() checks the URL and splits it into fields. Rejected input gives
 * nullopt with a message in *problem, and accepted query options are rejoined into the single
 * string that Qt's driver takes.
 */
#include "DatabaseTarget.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// libpq keywords a URL may set; anything else would be passed on unchecked.
bool isAllowedOption(const QString& key)
{
    static const QStringList allowed = {
        u"sslmode"_s,          u"sslrootcert"_s,         u"sslcert"_s, u"sslkey"_s, u"connect_timeout"_s,
        u"application_name"_s, u"target_session_attrs"_s};
    return allowed.contains(key);
}

// Options are later joined as key=value with ';' between them, so a value must not contain either
// sign: application_name=a;host=b would read as two options.
bool isPlainValue(const QString& value)
{
    return !value.isEmpty() && !value.contains(u';') && !value.contains(u'=') && !value.contains(u' ');
}

} // namespace

DatabaseTarget DatabaseTarget::sqlite(const QString& fileName)
{
    DatabaseTarget target;
    target.sqliteFile = fileName;
    return target;
}

std::optional<DatabaseTarget> DatabaseTarget::fromUrl(const QString& text, QString* problem)
{
    // StrictMode refuses malformed text that the default mode would try to correct.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"postgresql"_s && url.scheme() != u"postgres"_s)) {
        *problem = u"--database must be a postgresql://USER@HOST:PORT/NAME address"_s;
        return std::nullopt;
    }
    // A password on the command line is readable by every local user (ps, /proc).
    if (!url.password().isEmpty()) {
        *problem = u"--database must not contain a password: set PGPASSWORD or use a password file (PGPASSFILE)"_s;
        return std::nullopt;
    }
    DatabaseTarget target;
    target.kind = Kind::Postgres;
    target.host = url.host();
    target.port = url.port(5432);
    target.user = url.userName();
    // Drops the leading slash: "/clinic" gives "clinic", while "/a/b" gives "a/b", which the next
    // check refuses, as it does an empty path.
    target.name = url.path().mid(1);
    if (target.host.isEmpty() || target.name.isEmpty() || target.name.contains(u'/')) {
        *problem = u"--database needs a host and a database name: postgresql://USER@HOST:PORT/NAME"_s;
        return std::nullopt;
    }
    QStringList options;
    // Values are decoded before the check, so it sees what the driver would: a%3Bb is tested as
    // a;b and refused.
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (!isAllowedOption(key) || !isPlainValue(value)) {
            *problem = u"--database: unsupported option '%1'"_s.arg(key);
            return std::nullopt;
        }
        options.append(key + u'=' + value);
    }
    // For example ?sslmode=require&connect_timeout=5 becomes sslmode=require;connect_timeout=5.
    target.connectOptions = options.join(u';');
    return target;
}

std::optional<DatabaseTarget> DatabaseTarget::choose(const QString& databaseUrl, const QString& sqliteFile,
                                                     QString* problem)
{
    if (databaseUrl.isEmpty())
        return sqlite(sqliteFile);
    return fromUrl(databaseUrl, problem);
}

QString DatabaseTarget::describe() const
{
    if (!isPostgres())
        return sqliteFile;
    return u"postgresql://%1@%2:%3/%4"_s.arg(user, host).arg(port).arg(name);
}

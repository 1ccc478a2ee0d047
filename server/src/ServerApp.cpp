/*
 * Brings the server up in a fixed order and takes it down in another. start() opens and migrates
 * the database, binds the port, builds the services and only then lets the serving threads use
 * them, so a failure in the first two steps leaves a message in `error` and no service built.
 * Since the services are built from one another, both creation and destruction have to follow
 * their dependencies.
 */
#include "ServerApp.h"
#include "core/Clock.h"
#include "core/DataDirectory.h"
#include "core/Database.h"
#include "core/DatabaseError.h"
#include "core/DeviceCookies.h"
#include "core/LoginThrottle.h"
#include "core/Migrations.h"
#include "core/PageTickets.h"
#include "core/PasswordPool.h"
#include "core/PublicUrls.h"
#include "core/Refusal.h"
#include "core/ServerContext.h"
#include "core/Sessions.h"
#include "core/Settings.h"
#include "demo/DemoSeeder.h"
#include "http/Journal.h"
#include "http/RequestDispatcher.h"
#include "http/RequestWorkers.h"
#include "http/ServingThreads.h"
#include "live/LiveService.h"
#include "media/MediaStore.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

// The clock reads m_options, not the moved-from parameter; this works because m_options is
// declared, and so initialized, before m_clock.
ServerApp::ServerApp(ServerOptions options)
    : m_options(std::move(options)), m_clock(std::make_unique<Clock>(m_options.now))
{
}

ServerApp::~ServerApp()
{
    // No new requests, then none in progress; then the password checks, whose last
    // steps still come back to the workers; then those steps.
    m_serving.reset();
    // Null when start() failed or was never called.
    if (m_workers)
        m_workers->waitForDone();
    m_passwords.reset();
    m_workers.reset();
}

bool ServerApp::start(QString* error)
{
    // buildServices() has to follow listen(): with --port 0 the system picks the port, and the
    // default base URL contains it.
    if (!openDatabase(error) || !listen(error))
        return false;
    buildServices();
    m_serving->start(*m_workers, *m_live);
    return true;
}

int ServerApp::threadCount() const
{
    // Any value that is not positive selects the default. Both listen() and buildServices() ask
    // here, so the two thread counts agree.
    return m_options.workers > 0 ? m_options.workers : RequestWorkers::defaultThreads();
}

bool ServerApp::openDatabase(QString* error)
{
    const DataDirectory directory(m_options.dataDir);
    if (m_options.reset && !directory.reset(error))
        return false;
    if (!directory.prepare(error))
        return false;
    const std::optional<DatabaseTarget> target =
        DatabaseTarget::choose(m_options.database, directory.databaseFile(), error);
    if (!target)
        return false;
    // SQLite creates its journal files beside the database, so the directory must be writable too.
    // A file that does not exist yet needs only the directory. PostgreSQL has no local file to
    // look at.
    if (!target->isPostgres()) {
        const QFileInfo file(target->sqliteFile);
        if ((file.exists() && !file.isWritable()) || !QFileInfo(file.absolutePath()).isWritable()) {
            *error = u"the database %1 cannot be written: check the permissions of the file and its directory"_s.arg(
                file.absoluteFilePath());
            return false;
        }
    }
    m_db = Database::open(*target, error);
    if (!m_db)
        return false;
    m_settings = std::make_unique<Settings>(*m_db);
    m_media = std::make_unique<MediaStore>(*m_db, *m_clock, directory.mediaDirectory());
    try {
        // Runs through the open connection, so it also works on PostgreSQL, and before the
        // migrations, which then build the schema afresh.
        if (m_options.reset)
            m_db->dropEverything();
        Migrations::apply(*m_db);
        LoginThrottle(*m_db, *m_clock).forgetOld();
        if (const int orphans = m_media->removeOrphans(std::chrono::seconds(60)))
            qInfo("tessara-data-server: removed %d media files that no row refers to", orphans);
        if (m_options.seed && DemoSeeder(*m_db, *m_clock, *m_media).seedIfEmpty())
            qInfo("tessara-data-server: seeded the demo clinic");
    } catch (const DatabaseError& e) {
        // A database that cannot be written is the clearer explanation, so it is tried first and
        // fills `error` itself. The exception's own text is used only when the probe succeeds.
        if (!checkWritable(target->describe(), error))
            return false;
        *error = QString::fromUtf8(e.what());
        return false;
    } catch (const Refusal& refusal) {
        *error = refusal.message();
        return false;
    }
    // Every signed-in request writes (sessions, throttle): better to refuse now than
    // to answer each of them with 500.
    return checkWritable(target->describe(), error);
}

bool ServerApp::checkWritable(const QString& file, QString* error) const
{
    try {
        // A real write is the test, for SQLite and PostgreSQL alike. The upsert also passes when
        // the key already exists, and the delete in the same transaction leaves no row behind.
        m_db->transaction([&] {
            m_db->run(u"INSERT INTO settings(key, value) VALUES ('write_check', '') "
                      u"ON CONFLICT(key) DO UPDATE SET value = excluded.value"_s);
            m_db->run(u"DELETE FROM settings WHERE key = 'write_check'"_s);
        });
        return true;
    } catch (const DatabaseError& e) {
        *error = u"the database %1 cannot be written: %2"_s.arg(file, QString::fromUtf8(e.what()));
        return false;
    }
}

bool ServerApp::listen(QString* error)
{
    QHostAddress address;
    // setAddress() reads numeric addresses and looks up no names, so this one name is mapped by
    // hand, to the IPv4 loopback address.
    if (m_options.host == u"localhost"_s)
        address = QHostAddress::LocalHost;
    else if (!address.setAddress(m_options.host)) {
        *error = u"--host must be an IP address, not '%1'"_s.arg(m_options.host);
        return false;
    }
    m_serving = std::make_unique<ServingThreads>(
        ServingThreads::Limits{m_options.maxConnections, m_options.maxConnectionsPerAddress,
                               m_options.maxLiveConnections, m_options.maxLiveConnectionsPerAddress,
                               m_options.idleTimeoutSeconds, m_options.headTimeoutSeconds, m_options.trustedProxies});
    QString problem;
    if (!m_serving->listen(address, quint16(m_options.port), threadCount(), &problem)) {
        *error = u"cannot listen on %1:%2: %3"_s.arg(m_options.host).arg(m_options.port).arg(problem);
        // Without the object port() returns 0 again and the destructor has nothing to stop.
        m_serving.reset();
        return false;
    }
    return true;
}

void ServerApp::buildServices()
{
    QString base = m_options.publicUrl;
    if (base.isEmpty())
        base = listeningUrl();
    m_urls = std::make_unique<PublicUrls>(base);
    // Taken from the public URL, because listeningUrl() is plain HTTP: only a --public-url with
    // the https scheme turns this on.
    const bool https = QUrl(base).scheme() == u"https"_s;
    m_sessions = std::make_unique<Sessions>(*m_db, *m_clock, https);
    m_tickets = std::make_unique<PageTickets>(*m_db, *m_settings, *m_clock);
    m_devices = std::make_unique<DeviceCookies>(*m_settings, https);
    m_throttle = std::make_unique<LoginThrottle>(*m_db, *m_clock);
    // The helper is this very binary, also when the file was replaced since the start.
    m_passwords = std::make_unique<PasswordPool>(u"/proc/self/exe"_s);
    m_workers = std::make_unique<RequestWorkers>(threadCount());
    // The objects dereferenced here must exist by now. The workers come before the dispatcher
    // because the context needs their pool; answerWith() closes the circle afterwards.
    m_context.reset(new ServerContext{*m_db, *m_clock, *m_urls, *m_settings, *m_media, *m_sessions, *m_tickets,
                                      *m_devices, *m_throttle, *m_passwords, m_workers->pool(), m_options.strict});
    // Without --journal this stays null, and the dispatcher receives a null pointer.
    if (m_options.journal)
        m_journal = std::make_unique<Journal>();
    m_dispatcher = std::make_unique<RequestDispatcher>(*m_context, m_journal.get());
    m_workers->answerWith(*m_dispatcher);
    m_live = std::make_unique<LiveService>(
        *m_db, *m_sessions, LiveService::Settings{m_options.livePingSeconds, m_options.liveTimeoutSeconds});
}

quint16 ServerApp::port() const
{
    return m_serving ? m_serving->port() : 0;
}

QString ServerApp::listeningUrl() const
{
    return u"http://%1:%2/"_s.arg(m_options.host).arg(port());
}

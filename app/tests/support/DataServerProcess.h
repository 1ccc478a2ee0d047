#pragma once

#include <QDateTime>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The reference data server as a child process for integration tests: a fresh
// data directory, seeded, strict about the protocol, journalling every request.
// The server stops when this object goes.
class DataServerProcess {
public:
    using Pairs = QList<QPair<QString, QString>>;

    // One request as the server received it.
    struct Request {
        QString method;
        QString path; // e.g. "/quorina/doctor_login.php"
        Pairs query;
        Pairs fields; // form fields in the order sent
        qint64 bodySize = 0;
        QString contentType;

        QString script() const; // the path's last part, e.g. "doctor_login.php"
        QStringList queryKeys() const;
        QStringList fieldNames() const;
        bool hasField(const QString& name) const;
        QString field(const QString& name) const;
        QString queryValue(const QString& key) const;
    };

    // `now` fixes the server's clock (its idea of today); invalid leaves it real.
    // `extra` goes to the server's command line after the usual options (--database URL).
    explicit DataServerProcess(const QDateTime& now = {}, const QStringList& extra = {});
    ~DataServerProcess();
    DataServerProcess(const DataServerProcess&) = delete;
    DataServerProcess& operator=(const DataServerProcess&) = delete;

    // Starts the server and waits for its address; false with errorString() on failure.
    bool start();
    void stop();
    bool isRunning() const;
    QString errorString() const { return m_error; }

    // "http://127.0.0.1:PORT", without a trailing slash.
    QString baseUrl() const { return m_baseUrl; }
    QString dataDir() const { return m_dir.path(); }
    // Points every address of the app at this server.
    void configureApp() const;

    // Every request received since the start or the last clearJournal(), oldest first.
    QList<Request> journal();
    // The journal without media downloads: pictures load on their own, outside the live
    // requests AppFixture::settled() waits for, so they may arrive at any time.
    QList<Request> scriptRequests();
    // The requests for `script` ("doctor_login.php"), oldest first.
    QList<Request> requestsTo(const QString& script);
    // The last request for `script` (empty method when there is none).
    Request lastRequest(const QString& script);
    void clearJournal();
    // The raw query texts (without "?") the statistics page was loaded with, oldest first.
    QStringList statQueries();

    // Runs the server binary with `args` on this data directory and waits;
    // true when it exited with 0. `output` receives its standard output.
    bool runCommand(const QStringList& args, QString* output = nullptr) const;

    // The seeded demo account (settings of the server's build).
    static QString demoUser();
    static QString demoPassword();
    static QString binary();

private:
    bool readAddress();
    QByteArray fetch(const QByteArray& verb, const QString& path);

    QDateTime m_now;
    QStringList m_extra;
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_baseUrl;
    QString m_error;
    std::unique_ptr<QNetworkAccessManager> m_net;
};

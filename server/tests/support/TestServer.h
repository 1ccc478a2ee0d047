#pragma once

#include "TestStore.h"
#include "http/FormField.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The server binary as a child process on 127.0.0.1, port 0, with a fresh data
// directory; plus clients that talk to it over real HTTP, each with its own cookie
// jar (one signed-in doctor per client).
class TestServer {
public:
    // The fixed clock every test server runs on unless told otherwise.
    static constexpr const char* Now = "2026-03-10 10:00:00";

    explicit TestServer(QStringList arguments = defaultArguments());
    // Another server of the same clinic: the same data directory and store, as the
    // instances behind one address share them.
    TestServer(const TestServer& sameClinic, QStringList arguments);
    ~TestServer();

    static QStringList defaultArguments(); // --seed --strict --journal --now Now

    bool start();
    // Ends the process (as a clinic's restart would); start() runs it again on the same data.
    void stop();
    bool isRunning() const;
    int exitCode() const { return m_process.exitCode(); }
    // Runs the server as the unprivileged user nobody when the tests run as root, so
    // file permissions apply to it. False when nobody could not run the binary (a
    // build in a private directory).
    bool runUnprivileged();
    QString base() const { return m_base; } // http://127.0.0.1:PORT
    QString dataDir() const { return m_sameClinic ? m_sameClinic->dataDir() : m_dir.path(); }
    QString errorString() const { return m_error; }

    // Runs `tessara-data-server ARGS --data-dir DIR`; exit code, stdout in *output.
    int runCommand(const QStringList& arguments, QString* output = nullptr) const;

    // The arguments that name the store (--database …), empty on SQLite.
    QStringList storeArguments() const;

private:
    QStringList m_arguments;
    const TestServer* m_sameClinic = nullptr;
    QTemporaryDir m_dir; // the log; and the data, unless shared
    mutable TestStore m_store;
    QProcess m_process;
    QString m_base;
    QString m_error;
    bool m_unprivileged = false;
};

class TestClient {
public:
    struct Reply {
        int status = 0;
        QByteArray body;
        QJsonObject json;
        QList<QPair<QByteArray, QByteArray>> headers;

        QByteArray header(const QByteArray& name) const;
        // The Set-Cookie field that sets cookie `name`, with its attributes.
        QByteArray setCookie(const QByteArray& name) const;
        bool ok() const { return json.value(QStringLiteral("result")).toInt() == 1; }
        QString msg() const { return json.value(QStringLiteral("msg")).toString(); }
    };

    explicit TestClient(const TestServer& server);

    // A form POST to /quorina/<script>; `query` without '?'.
    Reply post(const QString& script, const FormFields& fields, const QString& query = {});
    // A raw PUT to /quorina/<script>?<query>.
    Reply put(const QString& script, const QString& query, const QByteArray& body, const QByteArray& contentType = {});
    Reply get(const QString& pathAndQuery, const QList<QPair<QByteArray, QByteArray>>& headers = {});
    Reply send(const QByteArray& verb, const QString& pathAndQuery, const QByteArray& body,
               const QByteArray& contentType, const QList<QPair<QByteArray, QByteArray>>& headers = {});

    // Signs in (the demo doctor by default); the session cookie stays in this client.
    bool login(const QString& user = demoUser(), const QString& password = demoPassword());
    QString doctorId() const { return m_doctorId; }
    // The Set-Cookie header of the last sign-in.
    QByteArray loginCookie() const { return m_loginCookie; }
    // Goes on with the session another client signed in with (on another server).
    void useSessionOf(const TestClient& other);
    // Creates a doctor account through the registration page.
    bool registerDoctor(const QString& account, const QString& password, const QString& name);
    // The rows of a list script's resultlist.
    QJsonArray list(const QString& script, const FormFields& fields, const QString& query = {});
    // Every message of the signed-in doctor's dialog with `patient` sent before `before`,
    // as the dialog asks for them (which also marks the patient's messages read).
    QJsonArray messagesBefore(const QString& patient, const QString& before);

    static QString demoUser();
    static QString demoPassword();

private:
    const TestServer& m_server;
    std::unique_ptr<QNetworkAccessManager> m_net;
    QString m_doctorId;
    QByteArray m_loginCookie;
    // Sent by hand: a Secure cookie over plain http, as the TLS proxy in front would,
    // or the session of another client.
    QByteArray m_handCookie;
};

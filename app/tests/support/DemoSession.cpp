/*
 * Sets up a signed-in session against a real server process. The order matters: the server must
 * run before the app's addresses can point at it, and the sign-in request goes to those addresses.
 * The journal is cleared last, so tests see only their own requests. When a step fails, the
 * unique_ptr going out of scope stops the server.
 */
#include "DemoSession.h"

#include "AppFixture.h"

#include "login/RememberedSignIn.h"
#include "static/GlobalConstant.h"
#include "static/net/Endpoints.h"
#include "store/LocalStore.h"

#include <QTest>

std::unique_ptr<DataServerProcess> startDemoSession(QString* error, const QDateTime& now,
                                                    const QStringList& serverArguments)
{
    auto server = std::make_unique<DataServerProcess>(now, serverArguments);
    if (!server->start()) {
        *error = server->errorString();
        return nullptr;
    }
    server->configureApp();
    if (!signInDemoDoctor()) {
        *error = QStringLiteral("the demo doctor could not sign in");
        return nullptr;
    }
    server->clearJournal();
    return server;
}

bool signInDemoDoctor()
{
    const QJsonObject reply =
        AppFixture::askRaw<LoginReply>([](Lifetime life, ReplyOk<LoginReply> ok, GetNetData::Fail fail) {
            Endpoints::doctorLogin(DataServerProcess::demoUser(), DataServerProcess::demoPassword(), life, ok, fail);
        });
    // Going through QVariant accepts the id as a number or a string: 7 and "7" both give "7". A
    // reply without it empties the id, which is reported as false.
    GlobalConstant::myDoctorID = reply.value(QStringLiteral("uuid")).toVariant().toString();
    return !GlobalConstant::myDoctorID.isEmpty();
}

bool signInToDemoSession(std::unique_ptr<DataServerProcess>& server)
{
    QString error;
    server = startDemoSession(&error);
    if (!server)
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    return bool(server);
}

std::unique_ptr<AppFixture> appOnServer(DataServerProcess& server, QSize screen)
{
    auto app = std::make_unique<AppFixture>(screen);
    server.configureApp();
    server.clearJournal();
    return app;
}

void rememberDemoSignIn(const QString& dataDir)
{
    // Set before the store is opened, and reset at the end so that later code does not keep this
    // directory.
    LocalStore::setDataDirectory(dataDir);
    const std::unique_ptr<LocalStore> store = LocalStore::open(GlobalConstant::myShareObjectName);
    store->setValue(RememberedSignIn::KEY_USER, DataServerProcess::demoUser());
    store->setValue(RememberedSignIn::KEY_OLD_PASSWORD, DataServerProcess::demoPassword());
    store->flush();
    LocalStore::setDataDirectory({});
}

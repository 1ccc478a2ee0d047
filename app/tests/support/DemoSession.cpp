#include "DemoSession.h"

#include "AppFixture.h"

#include "static/GlobalConstant.h"
#include "static/net/Endpoints.h"

std::unique_ptr<DataServerProcess> startDemoSession(QString* error, const QDateTime& now)
{
    auto server = std::make_unique<DataServerProcess>(now);
    if (!server->start()) {
        *error = server->errorString();
        return nullptr;
    }
    server->configureApp();
    const QJsonObject reply =
        AppFixture::askRaw<LoginReply>([](Lifetime life, ReplyOk<LoginReply> ok, GetNetData::Fail fail) {
            Endpoints::doctorLogin(DataServerProcess::demoUser(), DataServerProcess::demoPassword(), life, ok, fail);
        });
    GlobalConstant::myDoctorID = reply.value(QStringLiteral("uuid")).toVariant().toString();
    if (GlobalConstant::myDoctorID.isEmpty()) {
        *error = QStringLiteral("the demo doctor could not sign in");
        return nullptr;
    }
    server->clearJournal();
    return server;
}

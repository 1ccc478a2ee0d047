#include "StatisticsPage.h"
#include "HtmlPage.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/ServerContext.h"
#include "http/IncomingRequest.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

OutgoingResponse StatisticsPage::record(const ServerContext& context, const IncomingRequest& request)
{
    const QString query = QString::fromUtf8(request.rawQuery);
    context.db.run(u"INSERT INTO stat_queries(query, received_at) VALUES (?, ?)"_s, {query, context.clock.nowText()});
    qInfo("tessara-data-server: statistics ?%s", qPrintable(query));
    return HtmlPage::response(u"统计"_s, {});
}

OutgoingResponse StatisticsPage::queries(const ServerContext& context, const IncomingRequest&)
{
    QSqlQuery rows = context.db.run(u"SELECT query FROM stat_queries ORDER BY id"_s);
    QJsonArray list;
    while (rows.next())
        list.append(rows.value(0).toString());
    return OutgoingResponse::json(list);
}

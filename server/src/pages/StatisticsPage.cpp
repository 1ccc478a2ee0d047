/*
 * Keeps a bounded log of query strings in stat_queries and reads it back as JSON. record() adds
 * the request's query and trims the table in one transaction, then answers with an empty page;
 * queries() lists what is left, oldest first.
 */
#include "StatisticsPage.h"
#include "HtmlPage.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/LogText.h"
#include "core/ServerContext.h"
#include "http/IncomingRequest.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

OutgoingResponse StatisticsPage::record(const ServerContext& context, const IncomingRequest& request)
{
    if (request.rawQuery.size() > MaxQueryBytes)
        return HtmlPage::notice(u"统计"_s, u"统计参数过长（最多 %1 字节）"_s.arg(MaxQueryBytes), 414);
    const QString query = QString::fromUtf8(request.rawQuery);
    context.db.transaction([&] {
        const qint64 id = context.db.insert(u"INSERT INTO stat_queries(query, received_at) VALUES (?, ?)"_s,
                                            {query, context.clock.nowText()});
        // Relies on ids that grow with each insert: id 10001 deletes id 1, while ids up to 10000
        // delete nothing.
        context.db.run(u"DELETE FROM stat_queries WHERE id <= ?"_s, {id - MaxQueries});
    });
    qInfo("tessara-data-server: statistics ?%s", LogText::escaped(query).constData());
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

#include "RequestDispatcher.h"
#include "IncomingRequest.h"
#include "Journal.h"
#include "core/DatabaseError.h"
#include "core/ServerContext.h"
#include "media/MediaStore.h"
#include "pages/AccountPages.h"
#include "pages/ArticlePages.h"
#include "pages/ClinicPages.h"
#include "pages/DoctorPages.h"
#include "pages/HtmlPage.h"
#include "pages/InfoPages.h"
#include "pages/MediaFiles.h"
#include "pages/StatisticsPage.h"
#include "scripts/ScriptTable.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using PageHandler = OutgoingResponse (*)(const ServerContext&, const IncomingRequest&);

struct PageRoute {
    QString path;
    PageHandler handler;
    bool takesPost; // pages with a form
};

const QList<PageRoute>& pageRoutes()
{
    static const QList<PageRoute> routes = {
        {u"/kovrim/infocenter/doctorindex.html"_s, &AccountPages::registration, true},
        {u"/quorina/html/password.reset.php"_s, &AccountPages::passwordReset, true},
        {u"/quorina/html/agreement.php"_s, &InfoPages::agreement, false},
        {u"/quorina/html/contact.php"_s, &InfoPages::contact, false},
        {u"/quorina/html/download.php"_s, &InfoPages::download, false},
        {u"/quorina/html/myInfo.php"_s, &DoctorPages::profile, false},
        {u"/quorina/panel/statistics_app.php"_s, &DoctorPages::statistics, false},
        {u"/quorina/html/version.php"_s, &ClinicPages::patientHistory, false},
        {u"/quorina/html/warning.php"_s, &ClinicPages::warnings, false},
        {u"/quorina/html/article.php"_s, &ArticlePages::post, true},
        {u"/quorina/html/qrcode.php"_s, &ArticlePages::qrCode, false},
        {u"/Statistics/Lumora.html"_s, &StatisticsPage::record, false},
        {u"/Statistics/queries"_s, &StatisticsPage::queries, false},
    };
    return routes;
}

} // namespace

RequestDispatcher::RequestDispatcher(const ServerContext& context, Journal* journal)
    : m_context(context), m_journal(journal), m_scripts(context)
{
}

OutgoingResponse RequestDispatcher::handle(const IncomingRequest& request)
{
    if (std::optional<OutgoingResponse> journalReply = journalRequest(request))
        return *journalReply;
    if (m_journal)
        m_journal->record(request);
    OutgoingResponse response = route(request);
    qInfo("tessara-data-server: %s %s -> %d", qPrintable(request.method), qPrintable(request.path), response.status);
    return response;
}

std::optional<OutgoingResponse> RequestDispatcher::journalRequest(const IncomingRequest& request)
{
    if (!m_journal || !(request.path == u"/_journal"_s || request.path == u"/_journal/clear"_s))
        return std::nullopt;
    if (request.path == u"/_journal"_s && request.method == u"GET"_s)
        return OutgoingResponse::json(m_journal->entries());
    if ((request.path == u"/_journal"_s && request.method == u"DELETE"_s) ||
        (request.path == u"/_journal/clear"_s && request.method == u"POST"_s)) {
        m_journal->clear();
        return OutgoingResponse::json(QJsonObject{{u"result"_s, 1}, {u"msg"_s, u"ok"_s}});
    }
    return OutgoingResponse::refusal(u"日志接口只支持 GET /_journal、DELETE /_journal 和 POST /_journal/clear"_s, 405);
}

std::optional<OutgoingResponse> RequestDispatcher::page(const IncomingRequest& request)
{
    if (request.path.startsWith(QString::fromLatin1(MediaStore::UrlPrefix)) && request.method == u"GET"_s)
        return MediaFiles::serve(m_context, request);
    for (const PageRoute& route : pageRoutes()) {
        if (route.path != request.path)
            continue;
        if (request.method != u"GET"_s && !(route.takesPost && request.method == u"POST"_s))
            return HtmlPage::notice(u"请求方式错误"_s, u"此页面不支持 %1 请求。"_s.arg(request.method), 405);
        return route.handler(m_context, request);
    }
    return std::nullopt;
}

OutgoingResponse RequestDispatcher::route(const IncomingRequest& request)
{
    try {
        if (std::optional<OutgoingResponse> shown = page(request))
            return *shown;
    } catch (const std::exception& error) {
        qWarning("tessara-data-server: page %s failed: %s", qPrintable(request.path), error.what());
        return HtmlPage::notice(u"服务器错误"_s, u"页面暂时无法打开，请稍后重试。"_s, 500);
    }
    const QString base = QString::fromLatin1(ScriptTable::BasePath);
    if (request.path.startsWith(base)) {
        if (const ScriptContract* contract = ScriptTable::find(request.path.mid(base.size())))
            return m_scripts.handle(*contract, request);
    }
    return OutgoingResponse::refusal(u"没有这个接口：%1"_s.arg(request.path), 404);
}

/*
 * Routes each HTTP request to the code that answers it and returns the answer as a future.
 * handle() tries the journal endpoints first, then records the request if there is a journal and
 * passes it to route(). That tries stored media and the page table through page(), then the script
 * table, and ends in a 404. Answers known at once are wrapped in a finished future, so a caller
 * treats quick and slow ones alike.
 */
#include "RequestDispatcher.h"
#include "IncomingRequest.h"
#include "Journal.h"
#include "core/DatabaseError.h"
#include "core/LogText.h"
#include "core/ServerContext.h"
#include "media/MediaStore.h"
#include "pages/AccountPages.h"
#include "pages/ArticlePages.h"
#include "pages/ClinicPages.h"
#include "pages/DoctorPages.h"
#include "pages/HtmlPage.h"
#include "pages/InfoPages.h"
#include "pages/MediaFiles.h"
#include "pages/PageForm.h"
#include "pages/StatisticsPage.h"
#include "scripts/ScriptTable.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using PageHandler = OutgoingResponse (*)(const ServerContext&, const IncomingRequest&);
// Pages whose form needs a password hashed or checked.
using AsyncPageHandler = QFuture<OutgoingResponse> (*)(const ServerContext&, const IncomingRequest&);

// One row of the page table. Either handler or asyncHandler must be set, as page() calls handler
// whenever asyncHandler is null.
struct PageRoute {
    QString path;
    PageHandler handler;
    bool takesPost; // pages with a form
    AsyncPageHandler asyncHandler = nullptr;
};

// Named because page() compares against it to hide this one row when there is no journal.
const QString StatisticsQueries = u"/Statistics/queries"_s;

const QList<PageRoute>& pageRoutes()
{
    // Built once, on the first call, even if several worker threads arrive together (C++
    // guarantees this for a local static); afterwards it is only read.
    static const QList<PageRoute> routes = {
        {u"/kovrim/infocenter/doctorindex.html"_s, nullptr, true, &AccountPages::registration},
        {u"/quorina/html/password.reset.php"_s, nullptr, true, &AccountPages::passwordReset},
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
        {StatisticsQueries, &StatisticsPage::queries, false},
    };
    return routes;
}

QFuture<OutgoingResponse> ready(OutgoingResponse response)
{
    return QtFuture::makeReadyFuture(std::move(response));
}

} // namespace

RequestDispatcher::RequestDispatcher(const ServerContext& context, Journal* journal)
    : m_context(context), m_journal(journal), m_scripts(context)
{
}

QFuture<OutgoingResponse> RequestDispatcher::handle(const IncomingRequest& request)
{
    // Comes before record(), so reading or clearing the journal neither adds an entry nor logs a
    // line.
    if (std::optional<OutgoingResponse> journalReply = journalRequest(request))
        return ready(*journalReply);
    if (m_journal)
        m_journal->record(request);
    // Built now and captured by value: the continuation may run after the caller's request is
    // gone.
    const QByteArray what = LogText::escaped(request.method + u' ' + request.path);
    // Runs at once for an answer that is ready, later for one that is not.
    return route(request).then([what](OutgoingResponse response) {
        qInfo("tessara-data-server: %s -> %d", what.constData(), response.status);
        return response;
    });
}

qint64 RequestDispatcher::bodyLimit(const QByteArray& method, const QString& path)
{
    const QString base = QString::fromLatin1(ScriptTable::BasePath);
    // A PUT to a known script may carry an upload, other methods there a form. Every other path,
    // an unknown script name included, gets the page limit.
    if (path.startsWith(base) && ScriptTable::find(path.mid(base.size())))
        return method == "PUT" ? ScriptRouter::MaxUploadBytes : ScriptRouter::MaxFormBytes;
    return PageForm::MaxBytes;
}

std::optional<OutgoingResponse> RequestDispatcher::journalRequest(const IncomingRequest& request)
{
    // Without a journal these two paths get no special treatment and go on to the ordinary
    // routing.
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

std::optional<QFuture<OutgoingResponse>> RequestDispatcher::page(const IncomingRequest& request)
{
    if (request.path.startsWith(QString::fromLatin1(MediaStore::UrlPrefix)) && request.method == u"GET"_s)
        return ready(MediaFiles::serve(m_context, request));
    for (const PageRoute& route : pageRoutes()) {
        if (route.path != request.path)
            continue;
        // The recorded queries are for the tests that run the server with --journal.
        if (route.path == StatisticsQueries && !m_journal)
            return std::nullopt;
        // GET fits every page, POST only those with a form: a POST to contact.php gets the 405,
        // one to article.php goes on.
        if (request.method != u"GET"_s && !(route.takesPost && request.method == u"POST"_s))
            return ready(HtmlPage::notice(u"请求方式错误"_s, u"此页面不支持 %1 请求。"_s.arg(request.method), 405));
        // Checked first because the rows with an async handler have a null handler.
        if (route.asyncHandler)
            return route.asyncHandler(m_context, request);
        return ready(route.handler(m_context, request));
    }
    return std::nullopt;
}

QFuture<OutgoingResponse> RequestDispatcher::route(const IncomingRequest& request)
{
    // A page that throws is logged and answered with an HTML 500. The scripts are called after
    // this block, so their exceptions do not end up as this page notice.
    try {
        if (std::optional<QFuture<OutgoingResponse>> shown = page(request))
            return *shown;
    } catch (const std::exception& error) {
        qWarning("tessara-data-server: page %s failed: %s", qPrintable(request.path), error.what());
        return ready(HtmlPage::notice(u"服务器错误"_s, u"页面暂时无法打开，请稍后重试。"_s, 500));
    }
    const QString base = QString::fromLatin1(ScriptTable::BasePath);
    if (request.path.startsWith(base)) {
        if (const ScriptContract* contract = ScriptTable::find(request.path.mid(base.size())))
            return m_scripts.handle(*contract, request);
    }
    return ready(OutgoingResponse::refusal(u"没有这个接口"_s, 404));
}

/*
 * Holds the storage behind the application's shared state, builds the server addresses from three
 * hosts, feeds queries to the hidden statistics page and scales pictures. Most address strings
 * start empty, so configure() has to run before they are read. statWeb() and attachStatWebView()
 * work together through two file-local variables: a query that arrives without a view is parked
 * there and loaded on attachment. resetState() puts part of this state back and leaves the
 * addresses built by configure() alone.
 */
#include "GlobalConstant.h"

#include "BuildSettings.h"
#include "web/WebView.h"

#include <QImage>
#include <QPainter>

#include <utility>

QString GlobalConstant::myMarket = QString::fromUtf8(BuildSettings::Market);
QString GlobalConstant::nStatURL;
QString GlobalConstant::nDataServerURL;
QString GlobalConstant::nDefaultURL, GlobalConstant::nLoginURL, GlobalConstant::nDoctorInfoURL,
    GlobalConstant::nDoctorNotificationURL, GlobalConstant::nDoctorRankURL;
QString GlobalConstant::nDoctorLogoutURL;
QString GlobalConstant::nDoctorBookingListURL, GlobalConstant::nDoctorScheduleListURL,
    GlobalConstant::nDoctorBookingDetailsURL;
QString GlobalConstant::nBookingDescriptionURL, GlobalConstant::nDoctorBookingBackupURL,
    GlobalConstant::nSaveBookingBackupURL;
QString GlobalConstant::nAddBookingScheduleURL, GlobalConstant::nModifyBookingScheduleURL,
    GlobalConstant::nDeleteBookingScheduleURL;
QString GlobalConstant::nDoctorScheduleDetailsURL, GlobalConstant::nTabListURL, GlobalConstant::nDoctorMessageURL,
    GlobalConstant::nMessageTextSaveURL;
QString GlobalConstant::nDialogListURL, GlobalConstant::nMessageVoiceSaveURL, GlobalConstant::nMessagePictureSaveURL,
    GlobalConstant::nQuestionContentURL;
QString GlobalConstant::nAnswerQuestionURL, GlobalConstant::nDoctorQuestionListURL, GlobalConstant::nAddDatabaseURL,
    GlobalConstant::nDoctorArticleListURL;
QString GlobalConstant::nDoctorArticleDetailsURL, GlobalConstant::nDoctorAddArticleURL,
    GlobalConstant::nDoctorModifyArticleURL;
QString GlobalConstant::nDoctorDeleteArticleURL, GlobalConstant::nDoctorPictureSaveURL,
    GlobalConstant::nDoctorVoiceSaveURL;
QString GlobalConstant::nInfoUrl, GlobalConstant::nDataUrl, GlobalConstant::nForgetPasswordURL,
    GlobalConstant::nUserHistory, GlobalConstant::nRegisterURL;
// configure() does not fill these two; resetState() empties them again.
QString GlobalConstant::nAgreementURL, GlobalConstant::nContactUrl;

// Copying the header's inline constants is well defined here: their definitions come first in this
// file, so they are initialized before these strings.
QString GlobalConstant::myOS = GlobalConstant::OS_ANDROID;
QString GlobalConstant::mySource;
QString GlobalConstant::newVersion = GlobalConstant::VERSION;
QString GlobalConstant::downloadVersion;
QString GlobalConstant::myDoctorID;
std::optional<DoctorInfoReply> GlobalConstant::myDoctorInfo;
QStringList GlobalConstant::myPictureArray;

QString GlobalConstant::shareArticleTitle, GlobalConstant::shareArticleThumb, GlobalConstant::shareArticleAbstract,
    GlobalConstant::shareArticleLink = QString::fromUtf8(BuildSettings::ShareLink);
QString GlobalConstant::shareArticleQRCode, GlobalConstant::shareArticleID,
    GlobalConstant::shareArticleSite = GlobalConstant::APP_NAME;

namespace {
// Strips all trailing slashes, because the paths appended by configure() bring their own: "host//"
// becomes "host", and the data address "host/quorina/". An empty host stays empty and leaves the
// path alone.
QString trimmedHost(const QString& host)
{
    QString h = host;
    while (h.endsWith(QLatin1Char('/')))
        h.chop(1);
    return h;
}
} // namespace

void GlobalConstant::configure(const QString& dataHost, const QString& statHost, const QString& registerHost)
{
    nStatURL = trimmedHost(statHost) + QStringLiteral("/Statistics/Lumora.html");
    nDataServerURL = trimmedHost(dataHost) + QStringLiteral("/quorina/");
    nRegisterURL = trimmedHost(registerHost) + QStringLiteral("/kovrim/infocenter/doctorindex.html");

    // A reference, so nDataServerURL must be set before this block. It already ends in a slash,
    // which is why the script names below start without one.
    const QString& b = nDataServerURL;
    nDefaultURL = b + "loadopenning_doctor.php";
    nLoginURL = b + "doctor_login.php";
    nDoctorInfoURL = b + "doctor_info.php";
    nDoctorNotificationURL = b + "doctor_notification.php";
    nDoctorRankURL = b + "doctor_ranking.php";
    nDoctorLogoutURL = b + "doctor_logout.php";
    nDoctorBookingListURL = b + "doctor_booking_search.php";
    nDoctorScheduleListURL = b + "doctor_schedule_list.php";
    nDoctorBookingDetailsURL = b + "booking_detail.php";
    nBookingDescriptionURL = b + "booking_description.php";
    nDoctorBookingBackupURL = b + "doctor_booking_backup.php";
    nSaveBookingBackupURL = b + "save_booking_backup.php";
    nAddBookingScheduleURL = b + "add_booking_schedule.php";
    nModifyBookingScheduleURL = b + "modify_booking_schedule.php";
    nDeleteBookingScheduleURL = b + "delete_booking_schedule.php";
    nDoctorScheduleDetailsURL = b + "doctor_schedule_detail.php";
    nTabListURL = b + "tab_list.php";
    nDoctorMessageURL = b + "doctor_message.php";
    nMessageTextSaveURL = b + "add_message_text.php";
    nDialogListURL = b + "message_history.php";
    nMessageVoiceSaveURL = b + "add_message_voice.php";
    nMessagePictureSaveURL = b + "add_message_picture.php";
    nQuestionContentURL = b + "question_details.php";
    nAnswerQuestionURL = b + "doctor_question_answer.php";
    nDoctorQuestionListURL = b + "question_list.php";
    nAddDatabaseURL = b + "add_database.php";
    nDoctorArticleListURL = b + "doctor_article_list.php";
    nDoctorArticleDetailsURL = b + "doctor_article_details.php";
    nDoctorAddArticleURL = b + "add_article.php";
    nDoctorModifyArticleURL = b + "modify_article.php";
    nDoctorDeleteArticleURL = b + "delete_article.php";
    nDoctorPictureSaveURL = b + "add_picture.php";
    nDoctorVoiceSaveURL = b + "upload_voice.php";
    nInfoUrl = b + "html/myInfo.php";
    nDataUrl = b + "panel/statistics_app.php";
    nForgetPasswordURL = b + "html/password.reset.php";
    nUserHistory = b + "html/version.php";
}

namespace {
// There is one slot, not a queue: a second query asked for before the view exists replaces the
// first.
QString g_pendingStatQuery;
// A separate flag, since an empty query is a valid request (it loads the bare page) and could not
// be told from having none.
bool g_statQueryPending = false;
} // namespace

void GlobalConstant::attachStatWebView(WebView* view)
{
    // Stored before the parked query is replayed; otherwise statWeb() would find no view and park
    // it again. A null view leaves the query waiting for the next one.
    myStatWebView = view;
    if (view && g_statQueryPending) {
        g_statQueryPending = false;
        statWeb(std::exchange(g_pendingStatQuery, QString()));
    }
}

void GlobalConstant::statWeb(const QString& n)
{
    // The QPointer also reads null once the view is destroyed, so later queries are parked again
    // until another view is attached.
    if (!myStatWebView) {
        g_pendingStatQuery = n;
        g_statQueryPending = true;
        return;
    }
    myStatWebView->setViewport(QRect(0, 0, 0, 0));
    // The query is sent as it stands; every caller builds it from known words and ids.
    myStatWebView->load(QUrl(nStatURL + n, QUrl::TolerantMode));
}

QImage GlobalConstant::getZoomDraw(const QImage& target, int tarW, int tarH, bool full)
{
    // At least 1 x 1, so that a zero or negative size still yields a valid image to fill. The fill
    // is needed because a new QImage has uninitialized pixels.
    QImage out(std::max(tarW, 1), std::max(tarH, 1), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const int w = target.width();
    const int h = target.height();
    // An empty source or target size returns the transparent picture; this also keeps the
    // divisions below away from zero.
    if (w <= 0 || h <= 0 || tarW <= 0 || tarH <= 0)
        return out;
    const double sx = double(tarW) / w;
    const double sy = double(tarH) / h;
    // A 200 x 100 source for a 100 x 100 target gives sx 0.5 and sy 1. Fitting takes 0.5 and draws
    // 100 x 50 with oy 25; filling takes 1 and draws 200 x 100 with ox -50, so 50 pixels fall
    // outside on the left and on the right.
    const double scale = full ? std::min(sx, sy) : std::max(sx, sy);
    const double ox = (tarW - w * scale) / 2;
    const double oy = (tarH - h * scale) / 2;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moved before scaling, so the offsets count in target pixels and are not scaled themselves.
    painter.translate(ox, oy);
    painter.scale(scale, scale);
    painter.drawImage(QPointF(0, 0), target);
    return out;
}

QImage GlobalConstant::getZoomDraw(QImage&& target, int tarW, int tarH, bool full)
{
    // The source's pixels are released as soon as the scaled copy exists.
    QImage source = std::move(target);
    // The caller's image ends up null whatever the move left in it, so it holds no share of the
    // pixels. The local copy is then the one passed to the const overload, which does the scaling.
    target = QImage();
    return getZoomDraw(static_cast<const QImage&>(source), tarW, tarH, full);
}

void GlobalConstant::resetState()
{
    // A query still parked is dropped with the rest, so a view attached later does not load it.
    g_pendingStatQuery.clear();
    g_statQueryPending = false;
    myDoctorID.clear();
    myDoctorInfo.reset();
    mySource.clear();
    newVersion = VERSION;
    downloadVersion.clear();
    nAgreementURL.clear();
    nContactUrl.clear();
    myOS = OS_ANDROID;
    myPictureArray.clear();
}

#pragma once

#include "display/WindowSlot.h"
#include "static/net/HomeReplies.h"
#include "store/LocalStore.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Main;
class Stage;
class Node;
class WebView;
class TopmostMc;
class MainBackground;
class MainForm;
class HeaderWin;
class ContentWin;
class FooterWin;
class SecondLayerWin;
class ThirdLayerWin;
class CommonInfoBall;
class ConfirmWin;
class BrowserWin;
class PageWin;
class BookingList;
class ColumnDataList;
class NewPageMenu;
class QImage;
class ShareKitBridge;

// Static members only: compiled-in configuration, the running state and the
// registry through which windows find each other. Registry members are
// WindowSlots: a released window reads as empty.
class GlobalConstant {
public:
    GlobalConstant() = delete;

    // Configuration
    static inline const QString OS_IOS = QStringLiteral("IOS");
    static inline const QString OS_ANDROID = QStringLiteral("Android");
    static inline const QString VERSION = QStringLiteral("1.1.4");
    static inline const QString APP_NAME = QStringLiteral("Tessara诊所");
    static constexpr int MAIN_WIDTH = 720;
    static constexpr int myClickTimer = 250;
    static constexpr int myMoveArea = 20;
    static inline const QString MARKET_VALDREN = QStringLiteral("valdren");
    static inline const QString MARKET_MYAPP = QStringLiteral("myapp");
    static inline const QString MARKET_360 = QStringLiteral("360");
    static inline const QString MARKET_BAIDU = QStringLiteral("baidu");
    static QString myMarket;
    static inline const QString myShareObjectName = QStringLiteral("CURAVEN_DOCTOR");

    // Addresses; configure() derives them from the build's hosts.
    static QString nStatURL;
    static QString nDataServerURL;
    static QString nDefaultURL, nLoginURL, nDoctorInfoURL, nDoctorNotificationURL, nDoctorRankURL;
    // Optional on the server: the app signs out the same without it.
    static QString nDoctorLogoutURL;
    static QString nDoctorBookingListURL, nDoctorScheduleListURL, nDoctorBookingDetailsURL;
    static QString nBookingDescriptionURL, nDoctorBookingBackupURL, nSaveBookingBackupURL;
    static QString nAddBookingScheduleURL, nModifyBookingScheduleURL, nDeleteBookingScheduleURL;
    static QString nDoctorScheduleDetailsURL, nTabListURL, nDoctorMessageURL, nMessageTextSaveURL;
    static QString nDialogListURL, nMessageVoiceSaveURL, nMessagePictureSaveURL, nQuestionContentURL;
    static QString nAnswerQuestionURL, nDoctorQuestionListURL, nAddDatabaseURL, nDoctorArticleListURL;
    static QString nDoctorArticleDetailsURL, nDoctorAddArticleURL, nDoctorModifyArticleURL;
    static QString nDoctorDeleteArticleURL, nDoctorPictureSaveURL, nDoctorVoiceSaveURL;
    static QString nInfoUrl, nDataUrl, nForgetPasswordURL, nUserHistory, nRegisterURL;
    static QString nAgreementURL, nContactUrl;

    // Sets every address from the data host, the statistics host and the
    // registration host (each without the path part).
    static void configure(const QString& dataHost, const QString& statHost, const QString& registerHost);

    // Running state
    static inline Main* myMain = nullptr;
    static inline QPointer<Node> myStage; // the Stage (Stage::instance() for its own members)
    static inline int myStageWidth = 0;
    static inline int myStageHeight = 0;
    static inline double myScale = 1;
    static QString myOS;
    static QString mySource;
    static QString newVersion;
    static QString downloadVersion;
    static QString myDoctorID;
    // The doctor's profile once doctor_info.php answered; none before, after a failure and after sign-out.
    static std::optional<DoctorInfoReply> myDoctorInfo;
    static inline std::unique_ptr<LocalStore> myShareObject;
    static inline QPointer<WebView> myStatWebView;
    static inline QPointer<WebView> myWebView;
    static QStringList myPictureArray;

    // Share fields
    static QString shareArticleTitle, shareArticleThumb, shareArticleAbstract, shareArticleLink;
    static QString shareArticleQRCode, shareArticleID, shareArticleSite;
    static inline QPointer<ShareKitBridge> myShare;

    // Window registry
    static inline WindowSlot<TopmostMc> myTopmostMc;
    static inline WindowSlot<MainBackground> myMainBg;
    static inline WindowSlot<Node> myLoginWin; // a LoginWin; see LoginFields::showing()
    static inline WindowSlot<MainForm> myMainForm;
    static inline WindowSlot<HeaderWin> myHeaderWin;
    static inline WindowSlot<ContentWin> myContentWin;
    static inline WindowSlot<FooterWin> myFooterWin;
    static inline WindowSlot<SecondLayerWin> mySecondWin;
    static inline WindowSlot<ThirdLayerWin> myThirdWin;
    static inline WindowSlot<CommonInfoBall> myComInfoBall;
    static inline WindowSlot<ConfirmWin> myConfirmWin;
    static inline WindowSlot<BrowserWin> myBrowserWin;
    // Windows that later screens provide register here under their base type.
    static inline WindowSlot<PageWin> myRemindWin, myVideoWin, myReplyWin, myColumnWin, myPersonalWin;
    static inline WindowSlot<NewPageMenu> myNewPageWin;
    static inline WindowSlot<Node> myDialogWin, myShareWin, myDatePickerWin, myTimePickerWin;
    static inline WindowSlot<Node> myEditBookingWin, myEditScheduleWin, myQuestionContentWin;
    static inline WindowSlot<Node> myVideoTopBar, myUntreatedBookingDataList;
    static inline WindowSlot<BookingList> myAllBookingDataList; // the schedule list
    static inline WindowSlot<Node> myReplyTopBar, myPersonalConsultingList, myQuestionTabList;
    static inline WindowSlot<Node> myColumnTopBar;
    static inline WindowSlot<ColumnDataList> myBlogDataList, myVideoDataList, mySoundDataList;

    // Loads the hidden statistics page with the query text `n`.
    static void statWeb(const QString& n);
    // Installs the hidden statistics view. A query asked for before the view
    // exists (the start report: the view is made after the first frame, as
    // it is slow to make) is loaded then.
    static void attachStatWebView(WebView* view);
    // A new picture of exactly tarW x tarH pixels holding `target` scaled to
    // fit (full) or to fill (not full), centred, on transparency.
    static QImage getZoomDraw(const QImage& target, int tarW, int tarH, bool full = true);
    static QImage getZoomDraw(QImage&& target, int tarW, int tarH, bool full = true);

    // Puts the running state back to its defaults (sign-in, share fields, addresses from the opening reply).
    static void resetState();
};

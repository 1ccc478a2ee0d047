/*
 * Drives the share panel from opening to closing on a manual clock, with a fake share kit, an
 * in-memory clipboard and a recording web view in the places where its effects end up. init()
 * writes one article into the global share fields, a case opens the panel and taps targets, and
 * the checks then read what reached the kit, the browser, the clipboard, the toast, the picture
 * viewer and the statistics view. Animations and time-outs move only when a case advances the
 * clock, while requests to the local test servers run in real time and are waited for. A few cases
 * call the bridge, the QR code drawing, the desktop kit or the system clipboard directly.
 */
#include "AppFixture.h"
#include "DemoSession.h"
#include "FakeShareKit.h"
#include "MemoryClipboard.h"
#include "ScriptedHttpServer.h"
#include "ServerReplies.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "main/BackKeyRules.h"
#include "main/item/PictureShowWin.h"
#include "qrcode/QrCode.h"
#include "share/ShareKitBridge.h"
#include "static/CommonInfoBall.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/net/ColumnEndpoints.h"
#include "static/theme/Theme.h"
#include "system/QtClipboard.h"
#include "system/QtShareKit.h"
#include "win/topmostWin/ShareWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QtTest>

using Target = ShareKit::Target;
using Result = ShareKit::Result;
using Page = ShareKit::WebPage;
using Text = ShareKitBridge::Text;

// These declarations let whole pages, optional texts and server answers be used as column types in
// the data tables.
Q_DECLARE_METATYPE(Page)
Q_DECLARE_METATYPE(Text)
Q_DECLARE_METATYPE(ScriptedHttpServer::Answer)

namespace {
constexpr qint64 FRAME = ManualScheduler::FRAME_MS;
const QString Title = QStringLiteral("春季养生");
const QString Thumb = QStringLiteral("http://127.0.0.1:9/quorina/upload/7.jpg");
const QString Abstract = QStringLiteral("早睡早起");
const QString Link = QStringLiteral("http://127.0.0.1:9/quorina/html/article.php?id=7");
const QString QrAddress = QStringLiteral("http://127.0.0.1:9/quorina/html/qrcode.php?aid=7");

// Gives an empty text both when no info ball exists and when it shows nothing. A null and an empty
// QString compare equal, so comparing with QString() means "no toast" in either case.
QString toast()
{
    return GlobalConstant::myComInfoBall ? GlobalConstant::myComInfoBall->infoTxt->text() : QString();
}

// Filled by position, so the values must follow the member order of Settings. Each is non-empty
// and differs from the others, so a check for one key cannot pass with another, and clearing one
// makes just that one missing.
ShareKitBridge::Settings someKeys()
{
    return {QStringLiteral("a1b2c3d4e5f6"),
            QStringLiteral("0f1e2d3c4b5a"),
            QStringLiteral("1234567890"),
            QStringLiteral("0123456789abcdef0123456789abcdef"),
            QStringLiteral("https://www.example.org/share/back"),
            QStringLiteral("wx0123456789abcdef")};
}

// Android's form of a page: the link goes into `link`, and titleLink, siteLink and site stay
// unset. Parts are optional because an absent part must stay absent, which does not compare equal
// to an empty text.
Page androidPage(Text title, Text text, Text picture, Text link)
{
    Page page;
    page.title = std::move(title);
    page.text = std::move(text);
    page.picture = std::move(picture);
    page.link = std::move(link);
    return page;
}

// The iOS form: `link` stays unset, the address goes into both titleLink and siteLink, and the
// application's name is the site. Parts are plain strings, since here an absent part is expected
// as an empty text.
Page iosPage(QString title, QString text, QString picture, QString link)
{
    Page page;
    page.title = std::move(title);
    page.text = std::move(text);
    page.picture = std::move(picture);
    // Copied here and moved on the next line; swapping the two would leave titleLink with a
    // moved-from string.
    page.titleLink = link;
    page.siteLink = std::move(link);
    page.site = GlobalConstant::APP_NAME;
    return page;
}

// A Weibo page has no link field of its own: the address is the tail of the text. It is the same
// for both systems.
Page weiboPage(QString text, Text picture)
{
    Page page;
    page.text = std::move(text);
    page.picture = std::move(picture);
    return page;
}
} // namespace

class TestShare : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row. The fixture comes first because the stage and the web views used
    // below belong to it; the topmost layer must exist before a panel is opened, as open() takes
    // it as the parent.
    void init()
    {
        m_f = std::make_unique<AppFixture>(QSize(720, 1280));
        m_page = new Rect(720, 1280, Theme::Page, GlobalConstant::myStage);
        new TopmostMc();
        // Stands for the statistics page: every share that counts shows up as one more address in
        // its loads().
        m_stat = qobject_cast<RecordingWebView*>(m_f->webViews().create(m_f->stage()));
        GlobalConstant::attachStatWebView(m_stat);
        m_kit = std::make_unique<FakeShareKit>();
        m_kitInstalled = ShareKit::slot.install(m_kit.get());
        m_clipboardInstalled = Clipboard::slot.install(&m_clipboard);
        // settings() hands out a reference to shared state, so the values found here are kept for
        // cleanup() to write back.
        m_builtSettings = ShareKitBridge::settings();
        ShareKitBridge::settings() = someKeys();
        // The article being shared is passed through these globals. Cases that need another one
        // overwrite them before they open the panel.
        GlobalConstant::shareArticleTitle = Title;
        GlobalConstant::shareArticleThumb = Thumb;
        GlobalConstant::shareArticleAbstract = Abstract;
        GlobalConstant::shareArticleLink = Link;
        GlobalConstant::shareArticleQRCode = QrAddress;
        GlobalConstant::shareArticleID = QStringLiteral("7");
    }

    // The fixture goes first, while a kit and a clipboard are still installed for whatever it
    // tears down. The kit is uninstalled before it is freed, so the slot is not left pointing at a
    // dead object. One test object serves all cases, hence the fresh clipboard and the restored
    // settings.
    void cleanup()
    {
        m_f.reset();
        m_kitInstalled.uninstall();
        m_clipboardInstalled.uninstall();
        m_kit.reset();
        m_clipboard = MemoryClipboard();
        ShareKitBridge::settings() = m_builtSettings;
    }

    // Follows one opening along the clock: first the state straight after construction, then the
    // fade, then the six pops in turn, each checked one frame after it should have ended.
    void opensFadingInAndPopsTargetsInOrder()
    {
        ShareWin* win = open();
        QCOMPARE(GlobalConstant::myShareWin.data(), win);
        QCOMPARE(win->parentNode(), GlobalConstant::myTopmostMc.data());
        QVERIFY(GlobalConstant::myShare);
        // One opening of the kit, made by the panel's constructor, with the Android keys; no case
        // before this point has changed the system.
        QCOMPARE(m_kit->openings(), QList<ShareKit::Keys>{ShareKitBridge::keysFor(GlobalConstant::OS_ANDROID)});
        QCOMPARE(m_kit->openings().first().kit, someKeys().kitKeyAndroid);
        QCOMPARE(win->alpha(), 0.0);
        QCOMPARE(win->mShareBg->width(), 720.0);
        QCOMPARE(win->mShareBg->height(), 1280.0);
        // The middle of a 720 by 1280 stage: 720 / 2 = 360 and 1280 / 2 = 640.
        QCOMPARE(win->mShareWin->x() + win->mShareWin->width() / 2, 360.0);
        QCOMPARE(win->mShareWin->y() + win->mShareWin->height() / 2, 640.0);
        const QList<TouchArea*> pops = targets(win);
        QList<QPointF> centres;
        for (TouchArea* target : pops) {
            QCOMPARE(target->scale(), ShareWin::POP_FROM_SCALE);
            QCOMPARE(target->alpha(), 0.0);
            QVERIFY(!target->isActive());
            // Taken at the starting scale and compared again at full scale below; a target scaled
            // about its corner would have moved its centre by then.
            centres.append(centreOf(target));
        }
        QVERIFY(!win->bnCancel->isActive());

        // One frame short of the end of the fade, so the panel must still be part transparent and
        // the cancel button dead. The next frame brings the button to life.
        m_f->clock().advance(ShareWin::FADE_MS - FRAME);
        QVERIFY(win->alpha() > 0 && win->alpha() < 1);
        QVERIFY(!win->bnCancel->isActive());
        m_f->clock().advance(FRAME);
        QVERIFY(win->bnCancel->isActive());
        m_f->clock().advance(FRAME);
        QCOMPARE(win->alpha(), 1.0);

        // One after another, each over 0.1 s: just after the end of each the
        // next is under way and the ones after it have not started; each
        // grows about its centre. All take taps once the last is in.
        for (int i = 0; i < ShareWin::TARGETS; ++i) {
            // Advances to an absolute time by subtracting now(), counted from the opening. In the
            // first pass now() is FADE_MS + FRAME, so the step is FADE_MS + POP_MS + FRAME -
            // (FADE_MS + FRAME) = POP_MS, and later passes move by the same amount.
            m_f->clock().advance(ShareWin::FADE_MS + (i + 1) * ShareWin::POP_MS + FRAME - m_f->clock().now());
            QCOMPARE(pops[i]->scale(), 1.0);
            QCOMPARE(pops[i]->alpha(), 1.0);
            QCOMPARE(centreOf(pops[i]), centres[i]);
            if (i + 1 < ShareWin::TARGETS)
                QVERIFY(pops[i + 1]->scale() > ShareWin::POP_FROM_SCALE && pops[i + 1]->scale() < 1);
            // Starts at i + 2, because target i + 1 is already one frame into its pop.
            for (int later = i + 2; later < ShareWin::TARGETS; ++later)
                QCOMPARE(pops[later]->scale(), ShareWin::POP_FROM_SCALE);
            // Until the sixth pop has ended even the targets that are fully shown must ignore
            // taps, so all six change together.
            const bool last = i == ShareWin::TARGETS - 1;
            for (TouchArea* target : pops)
                QCOMPARE(target->isActive(), last);
        }
        m_f->saveScreenshot(QStringLiteral("share.png"));
    }

    void panelIsCentredOnTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        // This size has the same proportions as 720 by 1280 (both 0.5625), so only the scale
        // differs; the next row is taller (about 0.46) and also tests how the spare height is
        // shared out.
        QTest::newRow("540x960") << QSize(540, 960);
        QTest::newRow("1080x2340") << QSize(1080, 2340);
    }

    void panelIsCentredOnTheScreen()
    {
        QFETCH(QSize, screen);
        // Emptied before the new one is built: a plain assignment would construct the second
        // fixture while the first is still alive, and tear the first down afterwards.
        m_f.reset();
        m_f = std::make_unique<AppFixture>(screen);
        new TopmostMc();
        ShareWin* win = openLive();
        // Compared in screen coordinates, so the scaling of the stage is included: for 540 by 960
        // the centre must be (270, 480).
        const QPointF centre = win->mShareWin->mapToScreen(win->mShareWin->localBounds().center());
        QCOMPARE(centre, QPointF(screen.width() / 2.0, screen.height() / 2.0));
        const QPointF corner = win->mShareBg->mapToScreen(win->mShareBg->localBounds().bottomRight());
        QCOMPARE(corner, QPointF(screen.width(), screen.height()));
        // A tap shows that the targets can also be hit where they are drawn on this screen size.
        m_f->click(win->mClipBoard);
        QCOMPARE(m_clipboard.texts(), QStringList{Link});
    }

    void targetsTakeTapsOnceAllHavePoppedIn_data()
    {
        QTest::addColumn<qint64>("tapAt");
        QTest::addColumn<bool>("shares");
        QTest::newRow("0.5 s: still popping in") << qint64(500) << false;
        QTest::newRow("0.9 s: live") << qint64(900) << true;
    }

    // Both rows tap the same target and differ only in the time of the tap. A tap that comes too
    // early must be dropped, not kept for later: neither the kit nor the statistics view may see
    // it.
    void targetsTakeTapsOnceAllHavePoppedIn()
    {
        QFETCH(qint64, tapAt);
        QFETCH(bool, shares);
        ShareWin* win = open();
        m_f->clock().advance(tapAt);
        // Loads made so far are counted first, so that mid(loads) below holds only what the tap
        // caused.
        const int loads = m_stat->loads().size();
        m_f->click(win->mWeChatTimeLine);
        m_f->clock().advance(FRAME);
        QCOMPARE(m_kit->sent().size(), shares ? 1 : 0);
        if (shares) {
            QCOMPARE(m_kit->sent().first().target, Target::WeChatTimeline);
            QCOMPARE(m_stat->loads().mid(loads), QList<QUrl>{statUrl("?share=wechattimeline&aid=7")});
        } else {
            QCOMPARE(m_stat->loads().size(), loads);
        }
        // The panel stays open either way.
        QCOMPARE(GlobalConstant::myShareWin.data(), win);
        QCOMPARE(win->alpha(), 1.0);
    }

    void eachTargetActsAndReports_data()
    {
        // Position in the list given by targets(), so the row numbers depend on the order there.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("kitTarget"); // -1: not the kit's
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("toastText");
        const Page weChat = androidPage(Title, Abstract, Thumb, Link);
        QTest::newRow("WeChat chat") << 0 << "?share=wechatsession&aid=7" << int(Target::WeChatSession) << weChat
                                     << QString();
        QTest::newRow("WeChat timeline") << 1 << "?share=wechattimeline&aid=7" << int(Target::WeChatTimeline) << weChat
                                         << QString();
        QTest::newRow("Sina Weibo") << 2 << "?share=sinaweibo&aid=7" << int(Target::SinaWeibo)
                                    << weiboPage(Title + "-" + Abstract + "-来自Tessara诊所 " + Link, Thumb)
                                    << QString();
        QTest::newRow("browser") << 3 << "?share=browser&aid=7" << -1 << Page() << QString();
        QTest::newRow("clipboard") << 4 << "?share=clipBoard&aid=7" << -1 << Page() << ShareWin::LINK_COPIED;
        QTest::newRow("QR code") << 5 << "?share=qrcode&aid=7" << -1 << Page() << QString();
    }

    // Each row looks at all the places a share can end up, not only its own. A target that did its
    // own work and also, say, copied the link would fail here.
    void eachTargetActsAndReports()
    {
        QFETCH(int, index);
        QFETCH(QString, query);
        QFETCH(int, kitTarget);
        QFETCH(Page, page);
        QFETCH(QString, toastText);
        ShareWin* win = openLive();
        const int loads = m_stat->loads().size();
        m_f->click(targets(win).at(index));

        QCOMPARE(m_kit->sent().size(), kitTarget < 0 ? 0 : 1);
        if (kitTarget >= 0) {
            QCOMPARE(int(m_kit->sent().first().target), kitTarget);
            QCOMPARE(m_kit->sent().first().page, page);
        }
        // Both branches spell out the list type because the conditional operator needs one common
        // type.
        QCOMPARE(m_f->browser().opened(), index == 3 ? QList<QUrl>{QUrl(Link)} : QList<QUrl>{});
        QCOMPARE(m_clipboard.texts(), index == 4 ? QStringList{Link} : QStringList{});
        QCOMPARE(toast(), toastText);
        QCOMPARE(viewer() != nullptr, index == 5);
        // Exactly one report per tap, with the name of the target and the post's id.
        QCOMPARE(m_stat->loads().mid(loads), QList<QUrl>{statUrl(query)});
        QCOMPARE(GlobalConstant::myShareWin.data(), win);
        QCOMPARE(win->alpha(), 1.0);
    }

    void postIdIsPercentEncoded()
    {
        // Holds the characters that would break a query if put in raw: "&share=x" would be read as
        // a second parameter and "#" would cut off the rest as a fragment.
        GlobalConstant::shareArticleID = QStringLiteral("7&share=x #中");
        ShareWin* win = openLive();
        m_f->click(win->mClipBoard);
        // Parsed and decoded again, so the check is that the id survives the round trip, whatever
        // form of escaping is used.
        const QUrlQuery query(m_stat->loads().last());
        QCOMPARE(query.queryItems(QUrl::FullyDecoded),
                 (QList<std::pair<QString, QString>>{{"share", "clipBoard"}, {"aid", "7&share=x #中"}}));
    }

    // The separators do not depend on the parts: with an empty abstract, title + "-" + "" + "-"
    // gives two dashes in a row, and that form is expected as it stands.
    void weiboTextJoinsTheParts_data()
    {
        QTest::addColumn<QString>("abstract");
        QTest::addColumn<QString>("text");
        QTest::newRow("with abstract") << Abstract << QString(Title + "-" + Abstract + "-来自Tessara诊所 " + Link);
        QTest::newRow("empty abstract: the dashes meet") << QString("") << QString(Title + "--来自Tessara诊所 " + Link);
    }

    void weiboTextJoinsTheParts()
    {
        QFETCH(QString, abstract);
        QFETCH(QString, text);
        GlobalConstant::shareArticleAbstract = abstract;
        ShareWin* win = openLive();
        m_f->click(win->mSinaWeibo);
        QCOMPARE(m_kit->sent().size(), 1);
        QCOMPARE(m_kit->sent().first().page.text, Text(text));
    }

    // The rows tell an absent picture from an empty one. For WeChat, Android keeps the difference
    // (unset or ""), while iOS turns absent into ""; for Weibo both absent and empty end up as no
    // picture.
    void kitTakesEachSystemsArguments_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("thumb"); // a null text: the row had none
        QTest::addColumn<int>("index");
        QTest::addColumn<Page>("page");
        // Default constructed, so isNull() holds; QString("") in the other rows is empty but not
        // null. The == operator treats the two as equal, so only a null test can separate them.
        const QString absent;
        const QString weibo = Title + "-" + Abstract + "-来自Tessara诊所 " + Link;
        QTest::newRow("Android chat, picture absent")
            << GlobalConstant::OS_ANDROID << absent << 0 << androidPage(Title, Abstract, std::nullopt, Link);
        QTest::newRow("Android timeline, picture empty")
            << GlobalConstant::OS_ANDROID << QString("") << 1 << androidPage(Title, Abstract, QString(""), Link);
        QTest::newRow("iOS chat, picture absent")
            << GlobalConstant::OS_IOS << absent << 0 << iosPage(Title, Abstract, QString(""), Link);
        QTest::newRow("iOS timeline, picture given")
            << GlobalConstant::OS_IOS << Thumb << 1 << iosPage(Title, Abstract, Thumb, Link);
        QTest::newRow("Android Weibo, picture empty")
            << GlobalConstant::OS_ANDROID << QString("") << 2 << weiboPage(weibo, std::nullopt);
        QTest::newRow("iOS Weibo, picture absent")
            << GlobalConstant::OS_IOS << absent << 2 << weiboPage(weibo, std::nullopt);
        QTest::newRow("iOS Weibo, picture given") << GlobalConstant::OS_IOS << Thumb << 2 << weiboPage(weibo, Thumb);
    }

    void kitTakesEachSystemsArguments()
    {
        QFETCH(QString, os);
        QFETCH(QString, thumb);
        QFETCH(int, index);
        QFETCH(Page, page);
        // Set before the panel is opened, because the kit's keys are chosen at the opening.
        GlobalConstant::myOS = os;
        GlobalConstant::shareArticleThumb = thumb;
        ShareWin* win = openLive();
        QCOMPARE(m_kit->openings(), QList<ShareKit::Keys>{ShareKitBridge::keysFor(os)});
        QCOMPARE(m_kit->openings().first().kit,
                 os == GlobalConstant::OS_IOS ? someKeys().kitKeyIos : someKeys().kitKeyAndroid);
        m_f->click(targets(win).at(index));
        QCOMPARE(m_kit->sent().size(), 1);
        // Compares the page as a whole, so a field filled in for the wrong system fails as well as
        // a wrong value.
        QCOMPARE(m_kit->sent().first().page, page);
    }

    // Asks the bridge's page builders directly, without a panel. With nothing given, Android's
    // page equals an untouched one, iOS's has empty texts but still names the site, and Weibo's
    // has an empty text and no picture.
    void absentPartsOfAWeChatShare()
    {
        const Text none;
        QCOMPARE(ShareKitBridge::weChatPage(GlobalConstant::OS_ANDROID, none, none, none, none), Page());
        QCOMPARE(ShareKitBridge::weChatPage(GlobalConstant::OS_IOS, none, none, none, none),
                 iosPage(QString(""), QString(""), QString(""), QString("")));
        QCOMPARE(ShareKitBridge::weiboPage(none, none), weiboPage(QString(""), none));
    }

    void resultsAreAnsweredWithANotice_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("systemNotice");
        QTest::addColumn<QString>("notice");
        QTest::newRow("completed") << int(Result::Completed) << true << "分享成功";
        QTest::newRow("cancelled") << int(Result::Cancelled) << true << "分享取消";
        QTest::newRow("error") << int(Result::Error) << true << "分享失败";
        QTest::newRow("no system notice: the toast") << int(Result::Completed) << false << "分享成功";
    }

    // The same outcome has two ways to be shown: the system's notice if the kit has one, otherwise
    // the toast. Exactly one of them must be used, so both are read in each row.
    void resultsAreAnsweredWithANotice()
    {
        QFETCH(int, result);
        QFETCH(bool, systemNotice);
        QFETCH(QString, notice);
        m_kit->setHasNotice(systemNotice);
        ShareWin* win = openLive();
        m_f->click(win->mWeChatSession);
        // Nothing may be announced before the kit answers; the tap alone is not a result.
        QVERIFY(m_kit->notices().isEmpty());
        QVERIFY(m_kit->answer(Result(result)));
        QCOMPARE(m_kit->notices(), systemNotice ? QStringList{notice} : QStringList{});
        QCOMPARE(toast(), systemNotice ? QString() : notice);
    }

    // The flags say which of the two shares should still reach the kit. Without the kit key of the
    // running system neither does; the other system's key does not matter; a missing Weibo or
    // WeChat setting stops only its own target.
    void missingKeyFailsWithoutReachingTheKit_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<int>("emptyKey"); // index into the settings
        QTest::addColumn<bool>("weChatShares");
        QTest::addColumn<bool>("weiboShares");
        QTest::newRow("Android kit key") << GlobalConstant::OS_ANDROID << 0 << false << false;
        QTest::newRow("iOS kit key on Android") << GlobalConstant::OS_ANDROID << 1 << true << true;
        QTest::newRow("iOS kit key") << GlobalConstant::OS_IOS << 1 << false << false;
        QTest::newRow("Weibo key") << GlobalConstant::OS_ANDROID << 2 << true << false;
        QTest::newRow("Weibo secret") << GlobalConstant::OS_IOS << 3 << true << false;
        QTest::newRow("Weibo redirect") << GlobalConstant::OS_ANDROID << 4 << true << false;
        QTest::newRow("WeChat id") << GlobalConstant::OS_IOS << 5 << false << true;
    }

    void missingKeyFailsWithoutReachingTheKit()
    {
        QFETCH(QString, os);
        QFETCH(int, emptyKey);
        QFETCH(bool, weChatShares);
        QFETCH(bool, weiboShares);
        // A reference to the shared settings, so clearing a member here takes effect for the panel
        // opened below; cleanup() restores them.
        ShareKitBridge::Settings& keys = ShareKitBridge::settings();
        // The order gives emptyKey its meaning: 0 and 1 are the Android and iOS kit keys, 2 to 4
        // the Weibo settings, 5 the WeChat id.
        QString* members[] = {&keys.kitKeyAndroid, &keys.kitKeyIos,     &keys.weiboKey,
                              &keys.weiboSecret,   &keys.weiboRedirect, &keys.wechatId};
        members[emptyKey]->clear();
        GlobalConstant::myOS = os;
        ShareWin* win = openLive();
        m_f->click(win->mWeChatSession);
        m_f->click(win->mSinaWeibo);
        QList<Target> sent;
        for (const FakeShareKit::Sent& s : m_kit->sent())
            sent.append(s.target);
        // Built in the order of the taps, WeChat before Weibo, since the lists are compared
        // element by element.
        QList<Target> expected;
        if (weChatShares)
            expected.append(Target::WeChatSession);
        if (weiboShares)
            expected.append(Target::SinaWeibo);
        QCOMPARE(sent, expected);
        // A share that never reached the kit fails at once; one that did waits for the kit.
        QStringList notices;
        // One error notice for each of the two taps that did not reach the kit. With only the
        // Weibo key missing the sum is 1, so the loop runs once; with no kit key it is 0 and two
        // notices are expected.
        for (int i = int(weChatShares) + int(weiboShares); i < 2; ++i)
            notices.append(ShareKitBridge::NOTICE_ERROR);
        QCOMPARE(m_kit->notices(), notices);
    }

    // Leaves two shares waiting and answers one while the panel is open and one after it has gone.
    // The second result must vanish without a notice or a toast, because the bridge that asked for
    // it no longer exists.
    void lateResultNeverReachesAFreedBridge()
    {
        ShareWin* win = openLive();
        m_f->click(win->mWeChatSession);
        m_f->click(win->mSinaWeibo);
        // A QPointer turns null when its object is destroyed, which is how the bridge's end is
        // seen below.
        QPointer<ShareKitBridge> bridge = GlobalConstant::myShare.data();
        QVERIFY(m_kit->answer(Result::Completed));
        QCOMPARE(m_kit->notices(), QStringList{ShareKitBridge::NOTICE_COMPLETED});

        m_f->click(win->bnCancel);
        m_f->clock().advance(ShareWin::FADE_MS + FRAME);
        QVERIFY(win->isReleased());
        QVERIFY(!GlobalConstant::myShareWin);
        QVERIFY(!GlobalConstant::myShare);
        QVERIFY(bridge.isNull());
        // With the system notice switched off, a result that still got through would be shown as a
        // toast, so the last check would catch it.
        m_kit->setHasNotice(false);
        QVERIFY(m_kit->answer(Result::Error));
        QCOMPARE(m_kit->notices(), QStringList{ShareKitBridge::NOTICE_COMPLETED});
        m_f->clock().advance(FRAME);
        QCOMPARE(toast(), QString());
    }

    // Links that are no web address with a host: nothing, blanks, other schemes, and a web scheme
    // with nothing after it.
    void oddLinkIsRefused_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QString(" ");
        QTest::newRow("script") << QString("javascript:alert(1)");
        QTest::newRow("local file") << QString("file:///etc/passwd");
        QTest::newRow("other scheme") << QString("ftp://127.0.0.1/a");
        QTest::newRow("no host") << QString("http://");
    }

    void oddLinkIsRefused()
    {
        QFETCH(QString, link);
        GlobalConstant::shareArticleLink = link;
        // With no address from the server the QR target has to fall back on the link; otherwise it
        // would show the server's picture and never look at the link.
        GlobalConstant::shareArticleQRCode.clear();
        ShareWin* win = openLive();
        const int loads = m_stat->loads().size();
        for (TouchArea* target : {win->mBrowser, win->mClipBoard, win->mQRCode}) {
            m_f->click(target);
            QCOMPARE(toast(), ShareWin::LINK_ERROR);
            // Waits until the toast has run out and checks that it is gone, so that the next
            // target's message cannot be mistaken for this one.
            m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + 500);
            QCOMPARE(toast(), QString());
        }
        QVERIFY(m_f->browser().opened().isEmpty());
        // Also empty: the panel turned the link down itself, before the browser was asked at all.
        QVERIFY(m_f->browser().refused().isEmpty());
        QVERIFY(m_clipboard.texts().isEmpty());
        QVERIFY(!viewer());
        QCOMPARE(m_stat->loads().size(), loads);
        QCOMPARE(GlobalConstant::myShareWin.data(), win);
    }

    // Closes the panel while it is still opening. The taps must go dead at once, the fade must run
    // out before the panel is released, and a second opening must hand the kit its keys again.
    void backKeyClosesThePanelAndTheNextOpeningConfiguresAnew()
    {
        ShareWin* win = open();
        m_f->clock().advance(300);
        BackKeyRules::apply();
        QCOMPARE(GlobalConstant::myShareWin.data(), win);
        for (TouchArea* target : targets(win))
            QVERIFY(!target->isActive());
        QVERIFY(!win->bnCancel->isActive());
        // The opening's pops stop: nothing comes back to life while it fades.
        m_f->clock().advance(ShareWin::FADE_MS - FRAME);
        QVERIFY(win->alpha() > 0 && win->alpha() < 1);
        QVERIFY(!win->isReleased());
        m_f->clock().advance(2 * FRAME);
        QCOMPARE(win->alpha(), 0.0);
        QVERIFY(win->isReleased());
        QVERIFY(!GlobalConstant::myShareWin);
        QVERIFY(!GlobalConstant::myShare);
        // Goes beyond the time at which the targets would have come to life, so a pop left running
        // would have shown itself by now.
        m_f->clock().advance(ShareWin::LIVE_MS);
        for (TouchArea* target : targets(win))
            QVERIFY(!target->isActive());

        // Changed between the two openings: the second entry must carry the iOS keys, which shows
        // that the first set is not simply kept.
        GlobalConstant::myOS = GlobalConstant::OS_IOS;
        open();
        QCOMPARE(m_kit->openings(), (QList<ShareKit::Keys>{ShareKitBridge::keysFor(GlobalConstant::OS_ANDROID),
                                                           ShareKitBridge::keysFor(GlobalConstant::OS_IOS)}));
    }

    // When the server gives an address for the QR picture, the viewer gets that address and draws
    // nothing itself. No server runs in this case, so only the picture's source is checked, not
    // its loading.
    void qrCodeFromTheServersAddress()
    {
        ShareWin* win = openLive();
        m_f->click(win->mQRCode);
        PictureShowWin* shown = viewer();
        QVERIFY(shown);
        Node* top = GlobalConstant::myTopmostMc;
        // Later in the list of children than the panel, so the viewer lies over it and not behind
        // it.
        QVERIFY(top->children().indexOf(shown) > top->children().indexOf(win));
        QCOMPARE(shown->index(), 0);
        // The viewer can also delete a picture; here the button must be neither visible nor live.
        QVERIFY(!shown->mDelete->isActive());
        QCOMPARE(shown->mDelete->parentNode()->alpha(), 0.0);
        QVERIFY(shown->shownPicture());
        QCOMPARE(shown->shownPicture()->source(), QUrl(QrAddress));
        // One address: there is nothing to page to, and no paging is shown.
        for (TouchArea* paging : {shown->mPrevPoint, shown->mNextPoint}) {
            QVERIFY(!paging->isActive());
            QCOMPARE(paging->parentNode()->alpha(), 0.0);
        }

        // The back key closes the viewer first, then the panel.
        BackKeyRules::apply();
        QVERIFY(shown->isReleased());
        QVERIFY(!win->isReleased());
        QCOMPARE(win->alpha(), 1.0);
        BackKeyRules::apply();
        m_f->clock().advance(ShareWin::FADE_MS + FRAME);
        QVERIFY(win->isReleased());
    }

    // A QR picture the server cannot give says so, in place of the picture, after
    // an error answer or once the request client's time-out has passed; a tap on
    // the text asks again, a tap elsewhere still closes.
    void qrCodeThatFailsIsAskedForAgainOnATap_data()
    {
        // All bad answers but the reset claim to be image/png, and three of them come with status
        // 200, so neither the type nor the status gives them away: the body has to be decoded to
        // find out.
        QTest::addColumn<ScriptedHttpServer::Answer>("bad");
        QTest::addColumn<bool>("held"); // no answer: the time-out decides
        const auto picture = [](int status, const QByteArray& body) {
            return ScriptedHttpServer::Answer{.body = body, .contentType = "image/png", .status = status};
        };
        const QByteArray png = QrCode::png(Link);
        QTest::newRow("500") << picture(500, "<html>Internal Server Error</html>") << false;
        QTest::newRow("html page") << picture(200, "<html><body>维护中</body></html>") << false;
        QTest::newRow("null") << picture(200, "null") << false;
        QTest::newRow("truncated picture") << picture(200, png.left(png.size() / 2)) << false;
        QTest::newRow("reset connection")
            << ScriptedHttpServer::Answer{.kind = ScriptedHttpServer::Kind::Reset} << false;
        // Its body is a good picture, so nothing but the missing answer can make this row fail.
        ScriptedHttpServer::Answer held = picture(200, png);
        held.delayMs = -1;
        QTest::newRow("no answer") << held << true;
    }
    void qrCodeThatFailsIsAskedForAgainOnATap()
    {
        QFETCH(ScriptedHttpServer::Answer, bad);
        QFETCH(bool, held);
        ScriptedHttpServer server;
        const QString path = QStringLiteral("/quorina/html/qrcode.php");
        server.script(path, bad);
        GlobalConstant::shareArticleQRCode = server.url(path + "?aid=7");
        // Reads the server's count anew at each call, for use inside the waits.
        const auto asked = [&] { return server.arrivals(path); };
        ShareWin* win = openLive();
        m_f->click(win->mQRCode);
        QPointer<PictureShowWin> shown = viewer();
        QVERIFY(shown);
        QVERIFY(shown->loadingTxt->isVisible());
        // Qt's network access sends a request again once by itself when the connection is reset
        // before any answer, so a reset may arrive twice.
        QVERIFY(AppFixture::waitFor([&] { return asked() >= 1; }));
        if (held) {
            // A wait that cannot succeed, used to let 200 ms of real time pass. The time-out hangs
            // on the manual clock, so real time alone must not bring the failure.
            AppFixture::waitFor([] { return false; }, 200);
            QVERIFY(!shown->isFailed());
            // The limit is met from both sides: one frame before it the viewer is still waiting,
            // and with that frame it has failed.
            m_f->clock().advance(GetNetData::TIMEOUT_MS - FRAME);
            QVERIFY(!shown->isFailed());
            m_f->clock().advance(FRAME);
        }
        QVERIFY(AppFixture::waitFor([&] { return shown->isFailed(); }));
        QVERIFY(shown->failedTxt->isVisible());
        QCOMPARE(shown->failedTxt->text(), ShareWin::QR_FAILED);
        QVERIFY(!shown->loadingTxt->isVisible());
        QVERIFY(!shown->shownPicture());
        m_f->saveScreenshot(QStringLiteral("share-qr-failed.png"));
        // Taken after the failure, when a reset may have led to two arrivals, so the retry is
        // measured against this count and not against 1.
        const int failedAsks = asked();

        // The server heals; the tap on the text asks again and the picture shows.
        ScriptedHttpServer::Answer good;
        good.body = QrCode::png(Link);
        good.contentType = "image/png";
        server.script(path, good);
        m_f->click(shown->failedTxt);
        QVERIFY(!shown.isNull() && !shown->isReleased());
        // A new request, not the one that timed out (its answer, if ever, comes too late to count).
        QVERIFY(AppFixture::waitFor([&] { return asked() == failedAsks + 1; }));
        QVERIFY(AppFixture::waitFor([&] { return shown->shownPicture() && shown->shownPicture()->isVisible(); }));
        QVERIFY(!shown->isFailed());
        QVERIFY(!shown->loadingTxt->isVisible());
        // Loaded, it waits for no time-out.
        m_f->clock().advance(GetNetData::TIMEOUT_MS);
        QVERIFY(!shown->isFailed());
        QVERIFY(shown->shownPicture() && shown->shownPicture()->isVisible());
    }

    // While it says it failed, a tap away from the text closes the viewer as always.
    void failedQrCodeClosesOnATapElsewhere()
    {
        ScriptedHttpServer server;
        const QString path = QStringLiteral("/quorina/html/qrcode.php");
        // The word "null" is a valid reply for the data requests but no picture, so the viewer
        // reaches its failed state without waiting for the time-out.
        server.json(path, "null");
        GlobalConstant::shareArticleQRCode = server.url(path);
        ShareWin* win = openLive();
        m_f->click(win->mQRCode);
        QPointer<PictureShowWin> shown = viewer();
        QVERIFY(shown);
        QVERIFY(AppFixture::waitFor([&] { return shown->isFailed(); }));
        // Ten units in from the corner of the position text, a spot away from the failure message,
        // where a tap would ask again.
        m_f->click(shown->positionTxt->mapToScreen(QPointF(0, 0)) + QPointF(10, 10));
        // The click may have freed the viewer already, so a null pointer counts as closed; reading
        // isReleased() first would not be allowed then.
        QVERIFY(shown.isNull() || shown->isReleased());
    }

    // Without an address from the server the picture is drawn on the spot from the link, so it is
    // there right after the tap, with no request to wait for.
    void qrCodeDrawnFromTheLink()
    {
        GlobalConstant::shareArticleQRCode.clear();
        ShareWin* win = openLive();
        const int loads = m_stat->loads().size();
        m_f->click(win->mQRCode);
        QPointer<PictureShowWin> shown = viewer();
        QVERIFY(shown);
        Picture* picture = shown->shownPicture();
        QVERIFY(picture);
        QVERIFY(picture->isVisible());
        const QImage drawn = QrCode::image(Link);
        QVERIFY(!drawn.isNull());
        // The natural size is that of the drawn image and depends on the length of the link; the
        // size shown is fixed, and square.
        QCOMPARE(picture->naturalSize(), drawn.size());
        QCOMPARE(picture->width(), PictureShowWin::PICTURE_WIDTH);
        QCOMPARE(picture->height(), PictureShowWin::PICTURE_WIDTH);
        QVERIFY(!shown->mDelete->isActive());
        QCOMPARE(m_stat->loads().mid(loads), QList<QUrl>{statUrl("?share=qrcode&aid=7")});
        m_f->saveScreenshot(QStringLiteral("share-qr.png"));

        // A quick tap closes it (here over the QR target); the panel takes taps again.
        // The click's event loop may already have freed the closed viewer.
        m_f->click(win->mQRCode);
        QVERIFY(shown.isNull() || shown->isReleased());
        QVERIFY(!viewer());
        m_f->click(win->mClipBoard);
        QCOMPARE(m_clipboard.texts(), QStringList{Link});
    }

    // The whole path against a running data server: a real post from its list is shared, its QR
    // picture is loaded, and the server's own record of the statistics requests is read at the
    // end. The server stops with its pointer, so that lives to the end of the case.
    void sharesAPostOfTheReferenceServer()
    {
        QString error;
        const std::unique_ptr<DataServerProcess> server = startDemoSession(&error);
        QVERIFY2(server, qPrintable(error));
        const QJsonObject list = ServerReplies::articleList(ColumnEndpoints::PostKind::Blog);
        const QJsonObject post = list.value(QStringLiteral("resultlist")).toArray().first().toObject();
        QVERIFY(!post.isEmpty());
        // What the post's row writes before it opens the panel.
        GlobalConstant::shareArticleTitle = post.value(QStringLiteral("title")).toString();
        GlobalConstant::shareArticleThumb = post.value(QStringLiteral("thumb")).toString();
        GlobalConstant::shareArticleAbstract = post.value(QStringLiteral("abstract")).toString();
        GlobalConstant::shareArticleLink = post.value(QStringLiteral("sharelink")).toString();
        GlobalConstant::shareArticleQRCode = post.value(QStringLiteral("qrcode")).toString();
        // Goes through QVariant because QJsonValue::toString() gives an empty text for a number;
        // this way the id may be a number or a string.
        GlobalConstant::shareArticleID = post.value(QStringLiteral("id")).toVariant().toString();
        const QString id = GlobalConstant::shareArticleID;
        QVERIFY(!id.isEmpty());

        ShareWin* win = openLive();
        m_f->click(win->mBrowser);
        QCOMPARE(m_f->browser().opened(), QList<QUrl>{QUrl(GlobalConstant::shareArticleLink)});
        m_f->click(win->mQRCode);
        PictureShowWin* shown = viewer();
        QVERIFY(shown);
        QVERIFY(AppFixture::waitFor([shown] { return shown->shownPicture() && shown->shownPicture()->isVisible(); }));
        QCOMPARE(shown->shownPicture()->width(), PictureShowWin::PICTURE_WIDTH);

        // The statistics page, loaded at the addresses the panel asked for, records both shares.
        QNetworkAccessManager net;
        const QList<QUrl> loads = m_stat->loads();
        // The view in this test only notes the addresses, so they are fetched here for real. The
        // last two loads belong to the two taps above, browser first and QR code second.
        for (const QUrl& url : loads.mid(loads.size() - 2)) {
            std::unique_ptr<QNetworkReply> reply(net.get(QNetworkRequest(url)));
            QVERIFY(AppFixture::waitFor([&reply] { return reply->isFinished(); }));
            QCOMPARE(reply->error(), QNetworkReply::NoError);
        }
        // The server lists them in the order of arrival; each request is finished before the next
        // one starts, so the order is fixed.
        QCOMPARE(server->statQueries(),
                 (QStringList{QStringLiteral("share=browser&aid=") + id, QStringLiteral("share=qrcode&aid=") + id}));
    }

    // Compares a text of 18 characters with one of 317: a QR code grows in steps with its content,
    // and as a module keeps its size in pixels the image grows too.
    void qrPicturesOfLongerTextsAreLarger()
    {
        const QImage small = QrCode::image(QStringLiteral("http://a.example/1"));
        const QImage large = QrCode::image(QStringLiteral("http://a.example/") + QString(300, QLatin1Char('x')));
        QVERIFY(!small.isNull() && !large.isNull());
        QVERIFY(large.width() > small.width());
        QCOMPARE(small.width(), small.height());
        // Black modules on white with a quiet zone of 4 modules of 8 pixels.
        QCOMPARE(small.pixelColor(0, 0), QColor(Qt::white));
        // The quiet zone covers 4 * 8 = 32 pixels, 0 to 31, so this is the first pixel of the code
        // itself.
        QCOMPARE(small.pixelColor(32, 32), QColor(Qt::black)); // a finder pattern's corner
        QVERIFY(QrCode::image(QString()).isNull());
        // The largest QR code takes 2953 bytes, so 8000 characters cannot fit; the outcome is a
        // null image, as for an empty text.
        QVERIFY(QrCode::image(QString(8000, QLatin1Char('x'))).isNull());
        QVERIFY(QrCode::png(QString()).isEmpty());
    }

    // The desktop kit turns a Weibo share into a web page in the browser and answers a WeChat
    // share with an error at once. It is called directly here, with the fixture's browser noting
    // the pages.
    void desktopKitOpensWeiboInTheBrowserAndHasNoWeChat()
    {
        QtShareKit desktop;
        desktop.open({});
        QVERIFY(!desktop.showNotice(ShareKitBridge::NOTICE_COMPLETED));
        QList<Result> results;
        const QObject asker;
        // Adds to `results` by reference, so the list must outlive the kit's calls. It stays empty
        // for Weibo and gets one entry per WeChat share.
        const auto record = [&](Result r) { results.append(r); };

        desktop.share(Target::SinaWeibo,
                      weiboPage(QStringLiteral("a&b=c #中+"), QStringLiteral("http://x.example/p?q=1")), &asker,
                      record);
        // No picture: the address must then have no "pic" parameter at all, rather than an empty
        // one.
        desktop.share(Target::SinaWeibo, weiboPage(QStringLiteral("t"), std::nullopt), &asker, record);
        QCOMPARE(m_f->browser().opened().size(), 2);
        const QUrl page = m_f->browser().opened().first();
        // The address is compared without its query, which is decoded and checked on its own.
        QCOMPARE(page.adjusted(QUrl::RemoveQuery), QUrl(QStringLiteral("https://service.weibo.com/share/share.php")));
        QCOMPARE(QUrlQuery(page).queryItems(QUrl::FullyDecoded),
                 (QList<std::pair<QString, QString>>{{"title", "a&b=c #中+"}, {"pic", "http://x.example/p?q=1"}}));
        QCOMPARE(QUrlQuery(m_f->browser().opened().last()).queryItems(QUrl::FullyDecoded),
                 (QList<std::pair<QString, QString>>{{"title", "t"}}));
        // The web page reports nothing back.
        QVERIFY(results.isEmpty());

        desktop.share(Target::WeChatSession, androidPage(Title, Abstract, Thumb, Link), &asker, record);
        desktop.share(Target::WeChatTimeline, androidPage(Title, Abstract, Thumb, Link), &asker, record);
        QCOMPARE(results, (QList<Result>{Result::Error, Result::Error}));
        // Still the two Weibo pages: a failed WeChat share opens nothing.
        QCOMPARE(m_f->browser().opened().size(), 2);
    }

    // Sharing before open() gives the asker an error during the call itself, and nothing is
    // recorded as sent.
    void kitThatIsNotOpenFails()
    {
        FakeShareKit closed;
        QList<Result> results;
        const QObject asker;
        closed.share(Target::WeChatSession, Page(), &asker, [&](Result r) { results.append(r); });
        QCOMPARE(results, QList<Result>{Result::Error});
        QVERIFY(closed.sent().isEmpty());
    }

    // Uses Qt's clipboard instead of the one in memory, so it replaces whatever the system's
    // clipboard held before.
    void systemClipboardKeepsTheText()
    {
        QtClipboard clipboard;
        clipboard.setText(Link);
        QCOMPARE(clipboard.text(), Link);
    }

private:
    ShareWin* open() { return new ShareWin(GlobalConstant::myTopmostMc); }

    // Opens the panel and moves one frame past the moment at which the targets take taps. For
    // cases that are not about the opening itself.
    ShareWin* openLive()
    {
        ShareWin* win = open();
        m_f->clock().advance(ShareWin::LIVE_MS + FRAME);
        return win;
    }

    // In the order in which they pop in. The data rows refer to these positions: 0 chat, 1
    // timeline, 2 Weibo, 3 browser, 4 clipboard, 5 QR code. A change of order here changes what
    // those rows test.
    static QList<TouchArea*> targets(const ShareWin* win)
    {
        return {win->mWeChatSession, win->mWeChatTimeLine, win->mSinaWeibo,
                win->mBrowser,       win->mClipBoard,      win->mQRCode};
    }

    // In screen coordinates, so that the scale and the position of the node and its parents are
    // both taken into account.
    static QPointF centreOf(const Node* node) { return node->mapToScreen(node->localBounds().center()); }

    // The query is passed with its leading "?", as it is simply added to the end of the base
    // address.
    static QUrl statUrl(const QString& query) { return QUrl(GlobalConstant::nStatURL + query); }

    // Finds the open picture viewer among the children of the topmost layer, or gives null. A
    // closed viewer may still be a child until it is freed, so released ones are passed over.
    static PictureShowWin* viewer()
    {
        for (Node* child : GlobalConstant::myTopmostMc->children())
            if (auto* shown = qobject_cast<PictureShowWin*>(child); shown && !shown->isReleased())
                return shown;
        return nullptr;
    }

    std::unique_ptr<AppFixture> m_f;
    Rect* m_page = nullptr;
    // Not owned here: it is made by the fixture's web views and set anew by init() for each case.
    RecordingWebView* m_stat = nullptr;
    std::unique_ptr<FakeShareKit> m_kit;
    MemoryClipboard m_clipboard;
    // Both handles are declared after the objects they install, so they are destroyed first even
    // if cleanup() has not ended them.
    ServiceSlot<ShareKit>::Installed m_kitInstalled;
    ServiceSlot<Clipboard>::Installed m_clipboardInstalled;
    // The settings as they were before the case, put back by cleanup().
    ShareKitBridge::Settings m_builtSettings;
};

QTEST_MAIN(TestShare)
#include "tst_share.moc"

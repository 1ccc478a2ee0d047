// The blog and video post windows against the strict reference server: what
// each save sends, the picture row and thumbnail, the checks, the load guard
// of the editors, closing, and every request through the fault table.
#include "AppFixture.h"
#include "AppSteps.h"
#include "DataServerProcess.h"
#include "DemoSession.h"
#include "FakeMediaPicker.h"
#include "FakeSoftKeyboard.h"
#include "FakeVoiceDevices.h"
#include "FaultCheck.h"
#include "OffscreenScreens.h"
#include "ScriptedHttpServer.h"
#include "ServerReplies.h"
#include "TimedStreamPlayer.h"
#include "TimedWavPlayer.h"
#include "WavFileMicrophone.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "main/BackKeyRules.h"
#include "main/MainForm.h"
#include "main/item/PictureShowWin.h"
#include "main/item/QuestionPictureItem.h"
#include "static/CameraWin.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/input/KeyboardLift.h"
#include "static/net/ColumnEndpoints.h"
#include "static/net/Endpoints.h"
#include "static/net/ReplyMember.h"
#include "static/theme/CommonTexts.h"
#include "static/theme/Theme.h"
#include "static/widgets/EditorBar.h"
#include "win/ConfirmWin.h"
#include "win/HeaderWin.h"
#include "win/content/ColumnDataList.h"
#include "win/header/NewPageWin.h"
#include "win/header/newPage/ReleaseVideoWin.h"
#include "win/header/newPage/WriteBlogWin.h"
#include "win/secondWin/EditBlogWin.h"
#include "win/secondWin/EditScheduleWin.h"
#include "win/secondWin/EditSoundWin.h"
#include "win/secondWin/EditVideoWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/secondWin/post/PostPictureStrip.h"
#include "win/secondWin/post/PostTexts.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Kind = ColumnEndpoints::PostKind;
// The editors of a stored item.
enum class Editor { Blog, Video, Sound, Slot };
using Outcome = MediaPicker::Outcome;
using Fault = FaultTable::Fault;

// The tests run on a manual clock, so nothing eases or times out until a test advances it by hand.
constexpr qint64 FRAME = ManualScheduler::FRAME_MS;
// Time for a window to finish opening or closing: 200 ms, and one frame more so that a tick falls
// past the end. A closing window is looked for as released after this wait, not before.
constexpr qint64 EASED = 200 + FRAME;

// A column list as the editors see it: it counts its reloads.
class CountingList : public ColumnDataList {
public:
    // Counts from the last build(), which makes new lists for each test and each data row.
    int reloads = 0;
    // Starts as Kept, which is also what an edit is expected to leave, so it says something only
    // together with a reload count above 0.
    Scroll lastScroll = Scroll::Kept;
    // Does not call the base class: a reload leaves its mark here and loads nothing, so the tests
    // that expect no running request are not disturbed by the lists.
    void reload(Scroll scroll) override
    {
        ++reloads;
        lastScroll = scroll;
    }
};

// The point in screen coordinates that the fixture's click takes. It holds for the node's place at
// this moment, so work it out again after anything has moved.
QPointF centreOf(const Node* node)
{
    return node->mapToScreen(node->localBounds().center());
}

// savesAreChecked() has a local of the same name and therefore writes ::toast() to reach this one.
QString toast()
{
    return FaultCheck::toastText();
}

// The field name repeats once per picture, so the pairs are walked in the order they were sent
// instead of being looked up by name. A post without pictures gives an empty list.
QStringList picturelist(const DataServerProcess::Request& r)
{
    QStringList ids;
    for (const auto& [name, value] : r.fields)
        if (name == QLatin1String("picturelist[]"))
            ids.append(value);
    return ids;
}

// Finds the newest open window of type T on a layer: it searches from the last child, which lies
// on top, down to the first. Children already released but not yet deleted are passed over, so a
// window that has just been closed is not found again.
template <typename T> T* lastChildOf(Node* layer)
{
    // A null layer starts the loop at -1, so it ends at once and the result is null; with three
    // children it starts at 2.
    for (int i = layer ? layer->numChildren() - 1 : -1; i >= 0; --i)
        if (auto* found = qobject_cast<T*>(layer->childAt(i)); found && !found->isReleased())
            return found;
    return nullptr;
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// Lets Editor be carried in a QVariant, which is how a data column hands its values to QFETCH. It
// has to stand outside the unnamed namespace and after the enum.
Q_DECLARE_METATYPE(Editor)

class TestPostEditors : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls this before it creates the application object, early enough to decide which
    // screens the platform offers. The ratios 1 and 3 are the two that windowsAtPhoneDensity()
    // asks for.
    static void initMain() { OffscreenScreens::install({1, 3}); }

private slots:
    // Prepares what all tests share: one photo on disk, which the fake picker hands out and
    // createPost() uploads, the picker itself, and one data server that keeps its posts from test
    // to test.
    void initTestCase()
    {
        QVERIFY(m_pictures.isValid());
        QImage photo(800, 600, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient sky(0, 0, 800, 600);
        sky.setColorAt(0, QColor(0x7f, 0xc8, 0xe8));
        sky.setColorAt(1, QColor(0x1f, 0x8f, 0x8a));
        painter.fillRect(photo.rect(), sky);
        painter.setBrush(QColor(0xf0, 0xc0, 0x4c));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(560, 200), 90, 90);
        // The painter has to let go of the image before it is written to disk.
        painter.end();
        QVERIFY(photo.save(photoFile(), "JPEG"));
        // The returned handle keeps the fake in the service slot; cleanupTestCase() uses it to
        // take the fake out again.
        m_pickerInstalled = MediaPicker::slot.install(&m_picker);
        m_server = std::make_unique<DataServerProcess>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    }

    void cleanupTestCase()
    {
        m_pickerInstalled.uninstall();
        m_server.reset();
    }

    // Runs before each test and each data row, so every one starts with a new app at 720x1280 and
    // a signed-in doctor. The sign-in comes second because it goes through the fixture that
    // build() makes.
    void init()
    {
        build(QSize(720, 1280));
        signIn();
    }

    // Takes the app down after each test. Whether the requests had settled is noted first and
    // verified last: a failing QVERIFY2 returns at once, and the teardown must happen in either
    // case or the next test would start on leftovers.
    void cleanup()
    {
        const bool settled = AppFixture::settled();
        // A request still waiting for its time-out ends before the clock it runs on.
        if (GetNetData::liveCount() != 0)
            m_f->clock().advance(GetNetData::TIMEOUT_MS);
        // The app goes before the fake devices and the scripted server, since its windows may
        // still use them. The devices then leave their slot before they are deleted, so the slot
        // does not keep a pointer to a dead object.
        m_f.reset();
        m_devicesInstalled.uninstall();
        m_devices.reset();
        m_scripted.reset();
        // Turns the app back to the data server after a test that called useScriptedServer().
        if (m_server)
            m_server->configureApp();
        QVERIFY2(settled, "every request had its answer");
    }

    // Adds four pictures, removes the second through its viewer and saves. With ids a, b, c, d the
    // row, the address list and the request must all end as a, c, d, which shows that the lists
    // stay in step with one another.
    void writeBlogSendsThePicturesInRowOrder()
    {
        WriteBlogWin* win = openFromMenu<WriteBlogWin>(&NewPageWin::addBlogBn);
        QVERIFY(win);
        // The new-post window lies on the topmost layer, centred across the 720 pixel screen.
        QCOMPARE(win->parentNode(), GlobalConstant::myTopmostMc.data());
        QCOMPARE(win->x(), (720 - win->width()) / 2);
        for (int i = 0; i < 4; ++i)
            QVERIFY(addPicture(win->addPictureBn, win->pictureStrip(), GlobalConstant::myTopmostMc));
        QCOMPARE(toast(), WriteBlogWin::UPLOADED);
        // Copies taken before the deletion, as the expected values further down are built from
        // them.
        const QList<uint> ids = win->imgIdArr();
        const QStringList urls = *win->imgPictureArr();
        QCOMPARE(win->_contentAmount(), 4u);
        QCOMPARE(win->pictureStrip()->countTxt->text(), QStringLiteral("4/9"));

        // The second picture goes from its viewer, which opens above the window.
        openViewerOf(win->pictureStrip()->thumbnail(1));
        auto* viewer = lastChildOf<PictureShowWin>(GlobalConstant::myTopmostMc);
        QVERIFY(viewer);
        // A higher child index is drawn later, so this proves that the viewer covers the window it
        // was opened from.
        QVERIFY(GlobalConstant::myTopmostMc->children().indexOf(viewer) >
                GlobalConstant::myTopmostMc->children().indexOf(win));
        QCOMPARE(viewer->index(), 1);
        // The delete button just raises the question; the picture goes with the OK. The row is
        // measured after the clock has moved on, when the remaining thumbnails have reached their
        // places.
        m_f->click(centreOf(viewer->mDelete));
        m_f->click(centreOf(GlobalConstant::myConfirmWin->mConfirmOK()));
        m_f->clock().advance(EASED);

        QCOMPARE(win->_contentAmount(), 3u);
        QCOMPARE(win->pictureStrip()->countTxt->text(), QStringLiteral("3/9"));
        QCOMPARE(win->imgIdArr(), (QList<uint>{ids[0], ids[2], ids[3]}));
        QCOMPARE(*win->imgPictureArr(), (QStringList{urls[0], urls[2], urls[3]}));
        // Thumbnails stand 100 apart, so indexes 1 and 2 at 100 and 200 mean that the gap has
        // closed.
        QCOMPARE(win->pictureStrip()->thumbnail(1)->x(), 100.0);
        QCOMPARE(win->pictureStrip()->thumbnail(2)->x(), 200.0);
        // The former third picture opens the viewer on itself.
        openViewerOf(win->pictureStrip()->thumbnail(1));
        viewer = lastChildOf<PictureShowWin>(GlobalConstant::myTopmostMc);
        QVERIFY(viewer);
        QCOMPARE(viewer->index(), 1);
        QCOMPARE(viewer->mDelete->isActive(), true);
        m_f->saveScreenshot(QStringLiteral("blog-picture-viewer.png"));
        // The viewer covers the window, so it has to go before the save button can be clicked.
        viewer->Dispose();

        win->titleTxt->setText(QStringLiteral("冬季心血管保健"));
        win->contentTxt->setText(QStringLiteral("天冷时注意保暖，按时服药。\n早晚各测一次血压。"));
        waitForPictures(win->pictureStrip());
        m_f->saveScreenshot(QStringLiteral("blog-write.png"));
        clearToast();
        // Emptied right before the tap, so that the request read back below belongs to this save.
        m_server->clearJournal();
        m_f->click(centreOf(win->saveBn));
        // The button is already inactive when the click returns, before any answer has come, so a
        // second tap cannot send the post twice.
        QVERIFY(!win->saveBn->isActive());
        QVERIFY(AppFixture::waitFor([] { return toast() == WriteBlogWin::SAVED; }));

        const DataServerProcess::Request sent = m_server->lastRequest("add_article.php");
        // Compares the first eight names in their order; the repeated picture fields come after
        // them and are checked apart.
        QCOMPARE(sent.fieldNames().mid(0, 8),
                 (QStringList{"did", "type", "title", "content", "link", "thumb", "abstract", "keyword"}));
        QCOMPARE(sent.field("did"), GlobalConstant::myDoctorID);
        QCOMPARE(sent.field("type"), QStringLiteral("1"));
        // A new post has no id yet. The presence of aid is what tells an edit from a new post in
        // these tests.
        QVERIFY(!sent.hasField("aid"));
        QCOMPARE(sent.field("title"), QStringLiteral("冬季心血管保健"));
        QCOMPARE(sent.field("link"), QString());
        // No thumbnail was chosen, and that is sent as id 0 instead of leaving the field out.
        QCOMPARE(sent.field("thumb"), QStringLiteral("0"));
        QCOMPARE(sent.field("abstract"), QString());
        QCOMPARE(sent.field("keyword"), QString());
        QCOMPARE(picturelist(sent),
                 (QStringList{QString::number(ids[0]), QString::number(ids[2]), QString::number(ids[3])}));

        // The save resets the list at once, to show the new post at its top; the close loads it again.
        QCOMPARE(m_blogs->reloads, 1);
        QCOMPARE(m_blogs->lastScroll, ColumnDataList::Scroll::ToTop);
        // This moves the clock until the window is released, which is why the second reload can be
        // counted after it and not before.
        expectBackInTheMenu(win);
        QCOMPARE(m_blogs->reloads, 2);
        QCOMPARE(m_videos->reloads, 0);
        // Asks the server for its list again, so the check rests on what was stored and not on
        // what the window says.
        const std::optional<QJsonObject> saved = findPost(Kind::Blog, "冬季心血管保健");
        QVERIFY(saved);
    }

    // Fills the row to its limit and checks the counter and the edge fade on the way, then that a
    // tenth picture is refused and that removing one makes room again.
    void nineIsTheLimit()
    {
        WriteBlogWin* win = openFromMenu<WriteBlogWin>(&NewPageWin::addBlogBn);
        PostPictureStrip* strip = win->pictureStrip();
        QCOMPARE(strip->countTxt->text(), QStringLiteral("0/9"));
        QVERIFY(!strip->mFade->isVisible());
        for (int i = 0; i < PostPictureStrip::MAX_PICTURES; ++i) {
            QVERIFY(addPicture(win->addPictureBn, strip, GlobalConstant::myTopmostMc));
            // The edge fades as soon as the row holds more than its mask shows.
            const bool overflows =
                (i + 1) * PostPictureStrip::STEP - (PostPictureStrip::STEP - PostPictureStrip::SIZE) >
                strip->mMask->rectWidth();
            // The row is as wide as its steps less the gap after the last thumbnail: at a step of
            // 100, three pictures take 300 minus one gap. The fade must show exactly when that is
            // more than the mask's width.
            QCOMPARE(strip->mFade->isVisible(), overflows);
        }
        // Makes sure the loop has met the overflowing case at all; otherwise it would pass with a
        // mask wide enough for nine.
        QVERIFY(strip->mFade->isVisible());
        QCOMPARE(strip->countTxt->text(), QStringLiteral("9/9"));
        // The upload toast has to be gone before the refusal can be read from the same place.
        m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + FRAME);
        // Compared at the end: neither the refused tap nor the opened chooser starts the picker.
        // That takes a tap on the chooser's own photo button.
        const int launches = int(m_picker.launches().size());

        m_f->click(centreOf(win->addPictureBn));
        QCOMPARE(toast(), QStringLiteral("对不起，最多只能上传9张图片"));
        QVERIFY(!lastChildOf<CameraWin>(GlobalConstant::myTopmostMc));
        QCOMPARE(win->_contentAmount(), 9u);
        // The row drags sideways to its last picture.
        QCOMPARE(win->pictureStrip()->thumbnail(8)->x(), 800.0);

        // An index outside the row is ignored and removes nothing.
        win->delPicture(-1);
        QCOMPARE(win->_contentAmount(), 9u);
        // Eight is below the limit, so the same button that was refused above must now open the
        // chooser.
        win->delPicture(0);
        QCOMPARE(win->_contentAmount(), 8u);
        m_f->click(centreOf(win->addPictureBn));
        QVERIFY(lastChildOf<CameraWin>(GlobalConstant::myTopmostMc));
        QCOMPARE(m_picker.launches().size(), launches);
    }

    void savesAreChecked_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("texts"); // title, then body and link (blogs) or the address (videos)
        QTest::addColumn<QString>("toast");     // empty: the post is sent

        // These two texts are shared by the write window and the blog editor. The two video
        // windows differ from each other in their wording, so their rows spell the texts out.
        const QString blogTitle = QStringLiteral("请填写文章标题");
        const QString blogBody = QStringLiteral("请填写文章内容或跳转链接");
        QTest::newRow("write: all empty") << "write" << QStringList{"", "", ""} << blogTitle;
        QTest::newRow("write: title checked first")
            << "write" << QStringList{"", "正文", "https://a.example/"} << blogTitle;
        // Two spaces count as an empty title, so the check looks at the trimmed text.
        QTest::newRow("write: blanks are no title") << "write" << QStringList{"  ", "正文", ""} << blogTitle;
        QTest::newRow("write: title only") << "write" << QStringList{"标题", "", ""} << blogBody;
        // A blog needs a body or a link and not both: this row has just the link, the next one
        // just the body, and both are sent.
        QTest::newRow("write: link without body")
            << "write" << QStringList{"有链接的文章", "", "https://a.example/x"} << "";
        QTest::newRow("write: body without link") << "write" << QStringList{"有正文的文章", "正文", ""} << "";
        QTest::newRow("blog editor: title only") << "blog editor" << QStringList{"标题", "", ""} << blogBody;
        QTest::newRow("blog editor: no title") << "blog editor" << QStringList{"", "正文", ""} << blogTitle;
        QTest::newRow("release: all empty") << "release" << QStringList{"", ""} << "请输入标题";
        QTest::newRow("release: no address") << "release" << QStringList{"视频", ""} << "请输入视频地址";
        QTest::newRow("release: address only")
            << "release" << QStringList{"", "https://v.example/1.mp4"} << "请输入标题";
        QTest::newRow("release: both") << "release" << QStringList{"新视频", "https://v.example/1.mp4"} << "";
        QTest::newRow("video editor: no address")
            << "video editor" << QStringList{"视频", ""} << "请填写视频内容或跳转链接";
        QTest::newRow("video editor: all empty") << "video editor" << QStringList{"", ""} << "请填写视频标题";
    }

    // Opens the window named by the row, fills its fields and taps save. A row with a toast text
    // expects a refusal that sends nothing; a row without one expects the post to be sent and the
    // window to close.
    void savesAreChecked()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, texts);
        QFETCH(QString, toast);

        // Filled in the same order as the row's texts, since the two are matched by index: title,
        // body, link for blogs and title, address for videos.
        QList<TextEntry*> fields;
        TouchArea* saveBn = nullptr;
        // Guarded, because after a successful save the window may already be deleted when it is
        // looked at again.
        QPointer<Node> win;
        if (window == QLatin1String("write")) {
            auto* w = openFromMenu<WriteBlogWin>(&NewPageWin::addBlogBn);
            fields = {w->titleTxt, w->contentTxt, w->linkTxt};
            saveBn = w->saveBn;
            win = w;
        } else if (window == QLatin1String("release")) {
            auto* w = openFromMenu<ReleaseVideoWin>(&NewPageWin::addVideoBn);
            fields = {w->titleTxt, w->linkTxt};
            saveBn = w->saveBn;
            win = w;
        } else if (window == QLatin1String("blog editor")) {
            // The editors work on the first post the server lists. Their rows are all refusals, so
            // that post is not changed for later tests.
            auto* w = openEditor<EditBlogWin>(firstPostId(Kind::Blog));
            fields = {w->titleTxt, w->contentTxt, w->linkTxt};
            saveBn = w->saveBn;
            win = w;
        } else {
            auto* w = openEditor<EditVideoWin>(firstPostId(Kind::Video));
            fields = {w->titleTxt, w->linkTxt};
            saveBn = w->saveBn;
            win = w;
        }
        QVERIFY(win);
        for (int i = 0; i < fields.size(); ++i)
            fields[i]->setText(texts.value(i));
        m_server->clearJournal();
        m_f->click(centreOf(saveBn));
        if (!toast.isEmpty()) {
            QCOMPARE(::toast(), toast);
            // A refusal is decided in the window: no request may be under way, and the typed text
            // must still be there for the user to correct.
            QCOMPARE(GetNetData::liveCount(), 0);
            for (int i = 0; i < fields.size(); ++i)
                QCOMPARE(fields[i]->text(), texts.value(i));
            return;
        }
        QVERIFY(AppFixture::waitFor([] { return ::toast() == WriteBlogWin::SAVED || ::toast() == PostTexts::Saved; }));
        // The rows that reach this point use the two new-post windows, so the script is the one
        // that adds and not the one that modifies.
        QVERIFY(m_server->lastRequest("add_article.php").hasField("title"));
        m_f->clock().advance(EASED);
        QVERIFY(!win || win->isReleased());
    }

    void editorSendsWhatItLoaded_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("blog: aid and no type") << Kind::Blog;
        QTest::newRow("video: aid and type 3") << Kind::Video;
    }

    // Opens a stored post, checks that the form shows what the server returned, changes the title
    // alone and saves. Every other value compared below must go back as it was loaded, since a
    // field sent empty would wipe what the server has.
    void editorSendsWhatItLoaded()
    {
        QFETCH(Kind, kind);
        // A post of its own, with a thumbnail (and pictures for a blog), to change.
        const QJsonObject details = createPost(kind, kind == Kind::Blog ? 2 : 0);
        const qint64 aid = details.value("id").toInteger();
        const bool blog = kind == Kind::Blog;
        // One cast is enough: it gives the conditional a common type, and the other branch
        // converts to the base class by itself.
        QPointer<PostEditorWin> win =
            blog ? static_cast<PostEditorWin*>(openEditor<EditBlogWin>(aid)) : openEditor<EditVideoWin>(aid);
        QVERIFY(win && win->isLoaded());
        TextEntry* title =
            blog ? static_cast<EditBlogWin*>(win.data())->titleTxt : static_cast<EditVideoWin*>(win.data())->titleTxt;
        PostThumbSlot* thumb = blog ? static_cast<EditBlogWin*>(win.data())->thumbnail()
                                    : static_cast<EditVideoWin*>(win.data())->thumbnail();
        QCOMPARE(title->text(), details.value("title").toString());
        // The slot keeps both the id, which is what a save sends, and the address, which is what
        // the viewer shows.
        QCOMPARE(thumb->thumbId(), uint(details.value("thumbid").toInteger()));
        QCOMPARE(*thumb->thumbArr(), QStringList{details.value("thumb").toString()});
        QStringList pictureIds;
        // Collected from the server's own answer, in its order, to be compared with the ids that
        // the save sends. For a video the list is empty, and so must be the one in the request.
        for (const QJsonValue& p : details.value("picturelist").toArray())
            pictureIds.append(QString::number(p.toObject().value("id").toInteger()));
        if (blog) {
            auto* editor = static_cast<EditBlogWin*>(win.data());
            QCOMPARE(editor->myBlogId, aid);
            QCOMPARE(editor->_contentAmount(), 2u);
            QCOMPARE(editor->myImgUrlArr()->size(), 2);
            QCOMPARE(editor->pictureStrip()->thumbnail(1)->x(), 100.0);
            waitForPictures(editor->pictureStrip());
            AppFixture::waitFor([thumb] { return thumb->item()->picture()->isReady(); });
            m_f->saveScreenshot(QStringLiteral("blog-editor.png"));
        } else {
            QCOMPARE(static_cast<EditVideoWin*>(win.data())->myVideoId, aid);
            m_f->saveScreenshot(QStringLiteral("video-editor.png"));
        }

        title->setText(QStringLiteral("改过的标题"));
        m_server->clearJournal();
        m_f->click(centreOf(win->saveBn));
        QVERIFY(AppFixture::waitFor([] { return toast() == QStringLiteral("保存成功"); }));
        const DataServerProcess::Request sent = m_server->lastRequest("modify_article.php");
        QCOMPARE(sent.field("aid"), QString::number(aid));
        QCOMPARE(sent.field("did"), GlobalConstant::myDoctorID);
        // Just the video editor names a type when it modifies a post; a blog is sent without one.
        QCOMPARE(sent.hasField("type"), !blog);
        if (!blog)
            QCOMPARE(sent.field("type"), QStringLiteral("3"));
        QCOMPARE(sent.field("title"), QStringLiteral("改过的标题"));
        QCOMPARE(sent.field("content"), details.value("content").toString());
        // The thumbnail goes back as its id although the form shows it by its address.
        QCOMPARE(sent.field("thumb"), QString::number(details.value("thumbid").toInteger()));
        QCOMPARE(sent.field("abstract"), QString());
        QCOMPARE(sent.field("keyword"), QString());
        QCOMPARE(picturelist(sent), pictureIds);
        // One reload of the list that holds this kind of post. Unlike a new post, which goes to
        // the top, the list does not jump.
        QCOMPARE((blog ? m_blogs : m_videos)->reloads, 1);
        QCOMPARE((blog ? m_blogs : m_videos)->lastScroll, ColumnDataList::Scroll::Kept); // an edit keeps the place
        expectClosedAsByTheBackButton(win);
        // The local object hides the method of the same name, hence this->. The title is read back
        // from the server after the editor has closed.
        QCOMPARE(this->details(aid).value("title").toString(), QStringLiteral("改过的标题"));
    }

    // The loading overlay covers the editor while its post loads; once the
    // request has failed, the empty form must not be saved over the post.
    void editorSavesNothingBeforeThePostLoaded()
    {
        useScriptedServer();
        const QString details = QStringLiteral("/quorina/doctor_article_details.php");
        // Set after useScriptedServer(), whose good reply for the same path it replaces. A result
        // of 0 is a refusal by the server.
        m_scripted->json(details, R"({"result":0,"msg":"服务器忙"})");
        auto* win = new EditBlogWin(7);
        // Opened by hand and not through openEditor(), which would wait for a load that cannot
        // succeed here.
        GlobalConstant::mySecondWin->openWin(win);
        m_f->clock().advance(EASED);
        QVERIFY(AppFixture::settled());
        // The message from the server's reply is what the user sees, not a text of the app.
        QCOMPARE(toast(), QStringLiteral("服务器忙"));
        QVERIFY(!win->isLoaded());
        clearToast();

        // The tap is refused, says so and asks for the post again.
        m_f->click(centreOf(win->saveBn));
        QCOMPARE(toast(), PostTexts::NotLoaded);
        QVERIFY(AppFixture::settled());
        QCOMPARE(arrivals("modify_article.php"), 0);
        // Two requests for the details: the one made on opening and the one made by the refused
        // tap.
        QCOMPARE(arrivals("doctor_article_details.php"), 2);
        QVERIFY(!win->isLoaded());
        clearToast();

        m_scripted->json(details, goodDetails());
        m_f->click(centreOf(win->saveBn));
        QVERIFY(AppFixture::waitFor([win] { return win->isLoaded(); }));
        QVERIFY(AppFixture::settled());
        // The tap that brought the post does not go on to save it. The user first sees what was
        // loaded, and the next tap sends it.
        QCOMPARE(arrivals("modify_article.php"), 0);
        QCOMPARE(win->titleTxt->text(), QStringLiteral("旧标题"));
        QCOMPARE(win->_contentAmount(), 2u);
        clearToast();
        m_f->click(centreOf(win->saveBn));
        QVERIFY(AppFixture::waitFor([this] { return arrivals("modify_article.php") == 1; }));
        QVERIFY(AppFixture::settled());
        QCOMPARE(toast(), PostTexts::Saved);
        // What the server has stays: the loaded body and pictures go back.
        const QString sent = QUrl::fromPercentEncoding(QByteArray(lastBodyOf("modify_article.php")).replace('+', ' '));
        // The body is form-encoded. Each + is turned into a space before the percent codes are
        // decoded, because a real plus sign arrives as %2B and would otherwise be lost. The & at
        // the end of the searched text proves that the body stops there.
        QVERIFY2(sent.contains(QStringLiteral("content=旧正文&")), qPrintable(sent));
        // Ids 5 and 6 come from goodDetails() and must keep their order.
        QVERIFY2(sent.contains(QStringLiteral("picturelist[]=5&picturelist[]=6")), qPrintable(sent));
    }

    void thumbnailViewerLists_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("keepsEarlier"); // the viewer pages back through the visit's thumbnails
        QTest::newRow("write: newest only") << "write" << false;
        QTest::newRow("release: every one") << "release" << true;
        QTest::newRow("blog editor: the post's first") << "blog editor" << true;
        QTest::newRow("video editor: the post's first") << "video editor" << true;
    }

    // Uploads two thumbnails one after the other, opens the viewer and deletes. The list behind
    // the viewer depends on the window: in the write window it holds the newest one, in the other
    // three each one of this visit, after the stored one if there was any.
    void thumbnailViewerLists()
    {
        QFETCH(QString, window);
        QFETCH(bool, keepsEarlier);

        PostThumbSlot* slot = nullptr;
        // The layers differ by window. Both new-post windows use the topmost layer for viewer and
        // chooser. The editors show the viewer on the third layer; the blog editor has its chooser
        // there too, while the video editor's stays on the topmost.
        Node* viewerLayer = GlobalConstant::myTopmostMc;
        Node* chooserLayer = GlobalConstant::myTopmostMc;
        QStringList before;
        if (window == QLatin1String("write")) {
            slot = openFromMenu<WriteBlogWin>(&NewPageWin::addBlogBn)->thumbnail();
        } else if (window == QLatin1String("release")) {
            slot = openFromMenu<ReleaseVideoWin>(&NewPageWin::addVideoBn)->thumbnail();
        } else {
            const Kind kind = window == QLatin1String("blog editor") ? Kind::Blog : Kind::Video;
            const QJsonObject post = createPost(kind, 0);
            before = {post.value("thumb").toString()};
            viewerLayer = GlobalConstant::myThirdWin;
            if (kind == Kind::Blog) {
                chooserLayer = GlobalConstant::myThirdWin;
                slot = openEditor<EditBlogWin>(post.value("id").toInteger())->thumbnail();
            } else {
                slot = openEditor<EditVideoWin>(post.value("id").toInteger())->thumbnail();
            }
        }
        QVERIFY(slot);
        // For the new-post windows this is the empty list; for the editors it is the stored
        // thumbnail, so the list is filled by the load and not by the first upload.
        QCOMPARE(*slot->thumbArr(), before);

        QVERIFY(addPicture(slot->addThumbnailBn, slot, chooserLayer));
        const QString first = slot->thumbURL();
        QVERIFY(addPicture(slot->addThumbnailBn, slot, chooserLayer));
        const QString newest = slot->thumbURL();
        // Each upload gets an address of its own. addPicture() depends on that, since it waits for
        // the address to change.
        QVERIFY(first != newest);
        // For the blog editor this gives the stored one, first and newest, so three entries and a
        // viewer that opens at index 2. For the write window it is newest alone, at index 0.
        const QStringList expected = keepsEarlier ? before + QStringList{first, newest} : QStringList{newest};
        QCOMPARE(*slot->thumbArr(), expected);
        // Whatever the list holds, the slot shows a single thumbnail: a new one takes the place of
        // the old.
        QCOMPARE(slot->mThumb->numChildren(), 1);

        openViewerOf(slot->item());
        auto* viewer = lastChildOf<PictureShowWin>(viewerLayer);
        QVERIFY(viewer);
        QCOMPARE(viewer->index(), int(expected.size()) - 1);
        if (viewerLayer == GlobalConstant::myTopmostMc.data())
            QVERIFY(!lastChildOf<PictureShowWin>(GlobalConstant::myThirdWin));
        m_f->click(centreOf(viewer->mDelete));
        m_f->click(centreOf(GlobalConstant::myConfirmWin->mConfirmOK()));
        // Deleting clears the slot altogether: id, address, the shown item and the whole list,
        // including the earlier thumbnails that the viewer could page to.
        QCOMPARE(slot->thumbId(), 0u);
        QCOMPARE(slot->thumbURL(), QString());
        QVERIFY(slot->thumbArr()->isEmpty());
        QCOMPARE(slot->mThumb->numChildren(), 0);
    }

    void cancelBringsTheMenuBack_data()
    {
        QTest::addColumn<bool>("blog");
        QTest::newRow("write: the blog list reloads") << true;
        QTest::newRow("release: no list reloads") << false;
    }

    // Leaves an untouched form by its cancel button. With nothing typed or added there is no
    // question to answer; the window closes straight away and sends nothing.
    void cancelBringsTheMenuBack()
    {
        QFETCH(bool, blog);
        NewPageEntryWin* win = blog ? static_cast<NewPageEntryWin*>(openFromMenu<WriteBlogWin>(&NewPageWin::addBlogBn))
                                    : openFromMenu<ReleaseVideoWin>(&NewPageWin::addVideoBn);
        QVERIFY(win);
        if (!blog)
            m_f->saveScreenshot(QStringLiteral("video-release.png"));
        TouchArea* cancel =
            blog ? static_cast<WriteBlogWin*>(win)->cancellBn : static_cast<ReleaseVideoWin*>(win)->cancellBn;
        m_f->click(centreOf(cancel));
        QCOMPARE(GetNetData::liveCount(), 0);
        expectBackInTheMenu(win);
        QCOMPARE(m_blogs->reloads, blog ? 1 : 0);
        QCOMPARE(m_videos->reloads, 0);
        // The next back key closes the menu itself.
        BackKeyRules::apply();
        // The window was the first thing the menu had open. With it gone, one back key is enough
        // to close the menu.
        QVERIFY(GlobalConstant::myNewPageWin.isNull());
    }

    void backKeyClosesATopmostViewerFirst()
    {
        WriteBlogWin* win = openFromMenu<WriteBlogWin>(&NewPageWin::addBlogBn);
        QVERIFY(addPicture(win->addPictureBn, win->pictureStrip(), GlobalConstant::myTopmostMc));
        openViewerOf(win->pictureStrip()->thumbnail(0));
        // Guarded, because the flush below may delete the viewer before the test looks at it.
        QPointer<PictureShowWin> viewer = lastChildOf<PictureShowWin>(GlobalConstant::myTopmostMc);
        QVERIFY(viewer);
        BackKeyRules::apply();
        AppFixture::flushDeletes();
        QVERIFY(!viewer || viewer->isReleased());
        // One press closes one thing: the viewer went and the window under it is untouched.
        QVERIFY(!win->isClosing());
        // The picture is a change: the next back key asks before the window goes.
        BackKeyRules::apply();
        QVERIFY(!win->isClosing());
        // Answers the question by discarding, and the window starts to close only then.
        QVERIFY(discardOnLeaving(*m_f));
        QVERIFY(win->isClosing());
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("blog") << Kind::Blog;
        QTest::newRow("video") << Kind::Video;
    }

    void deleteAsksFirst()
    {
        QFETCH(Kind, kind);
        // Works on a post of its own, since the delete is real and other tests use the first posts
        // of the server's lists.
        const qint64 aid = createPost(kind, 0).value("id").toInteger();
        QPointer<PostEditorWin> win = kind == Kind::Blog ? static_cast<PostEditorWin*>(openEditor<EditBlogWin>(aid))
                                                         : openEditor<EditVideoWin>(aid);
        QVERIFY(win);
        m_f->click(centreOf(win->deleteBn));
        ConfirmWin* question = GlobalConstant::myConfirmWin;
        QVERIFY(question);
        QCOMPARE(question->message(), CommonTexts::DeleteQuestion);
        // Cancel leaves the post alone and the editor open, so the same button can raise the
        // question again just below.
        m_f->click(centreOf(question->mConfirmCancel()));
        QCOMPARE(GetNetData::liveCount(), 0);

        m_f->click(centreOf(win->deleteBn));
        m_server->clearJournal();
        m_f->click(centreOf(GlobalConstant::myConfirmWin->mConfirmOK()));
        QVERIFY(AppFixture::waitFor([] { return toast() == QStringLiteral("删除成功"); }));
        const DataServerProcess::Request sent = m_server->lastRequest("delete_article.php");
        // Two fields and nothing else. The title and the rest of the form play no part in a
        // delete.
        QCOMPARE(sent.fieldNames(), (QStringList{"aid", "did"}));
        QCOMPARE(sent.field("aid"), QString::number(aid));
        QCOMPARE((kind == Kind::Blog ? m_blogs : m_videos)->reloads, 1);
        expectClosedAsByTheBackButton(win);
        // Asked of the server after the editor has closed: an empty answer means the post no
        // longer exists there.
        QVERIFY(details(aid).isEmpty());
    }

    // Every editor has one bar alike: its title in the middle, 删除 in the warning colour at the
    // left and 保存 at the right, each at the same place; the editor shows no 返回 or 取消 and
    // no second 删除 or 保存: the header's back button leaves it.
    void editorsShareOneBar_data()
    {
        QTest::addColumn<Editor>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("blog") << Editor::Blog << QStringLiteral("编辑文章");
        QTest::newRow("video") << Editor::Video << QStringLiteral("编辑视频");
        QTest::newRow("sound") << Editor::Sound << QStringLiteral("编辑语音");
        QTest::newRow("slot") << Editor::Slot << QStringLiteral("修改视频预约时段");
    }
    void editorsShareOneBar()
    {
        QFETCH(Editor, kind);
        QFETCH(QString, title);
        // The sound editor opens the post's recording on its player.
        m_devices = std::make_unique<FakeVoiceDevices>();
        // In the slot before any editor is made, so that the sound editor finds the fake and not a
        // real device. cleanup() takes it out again.
        m_devicesInstalled = VoiceDevices::slot.install(m_devices.get());
        EditFormWin* editor = nullptr;
        if (kind == Editor::Blog)
            editor = openEditor<EditBlogWin>(firstPostId(Kind::Blog));
        else if (kind == Editor::Video)
            editor = openEditor<EditVideoWin>(firstPostId(Kind::Video));
        else if (kind == Editor::Sound)
            editor = new EditSoundWin(firstPostId(Kind::Sound));
        else
            editor = new EditScheduleWin(QStringLiteral("1"));
        // openEditor() has already opened the blog and video editors; these two have only been
        // made so far and are opened here.
        if (kind == Editor::Sound || kind == Editor::Slot) {
            GlobalConstant::mySecondWin->openWin(editor);
            m_f->clock().advance(EASED);
            AppFixture::settled();
        }
        QPointer<EditFormWin> win(editor);
        EditorBar* bar = win->mBar;
        QCOMPARE(bar->titleTxt->text(), title);
        // Positions in the theme are in design units and those on the screen in pixels, so every
        // expected place below is multiplied by this scale.
        const double scale = GlobalConstant::myScale;
        const double barTop = bar->mapToScreen(QPointF()).y();
        QCOMPARE(barTop, Theme::HeaderHeight * scale);
        // The button is centred in the height of the bar: half of the height left over lies above
        // it.
        const double buttonY = barTop + (EditorBar::HEIGHT - EditorBar::BUTTON_H) / 2 * scale;
        QCOMPARE(bar->deleteBn->mapToScreen(QPointF()), QPointF(Theme::Margin * scale, buttonY));
        // Measures the top right corner of the save button, which must be as far from the right
        // edge as the delete button's left edge is from the left.
        QCOMPARE(bar->saveBn->mapToScreen(QPointF(EditorBar::BUTTON_W, 0)),
                 QPointF((GlobalConstant::MAIN_WIDTH - Theme::Margin) * scale, buttonY));
        // A button's face is its first child, a rectangle whose colour is read from the Qt Quick
        // item behind it. Putting another child in front of it would break this.
        const auto faceOf = [](TouchArea* button) {
            return qobject_cast<Rect*>(button->children().first())->item()->property("color").value<QColor>();
        };
        QCOMPARE(faceOf(bar->deleteBn), Theme::Danger);
        QCOMPARE(faceOf(bar->saveBn), Theme::Brand);
        // The form below the bar starts under it.
        QVERIFY(win->mMask->mapToScreen(QPointF()).y() >= barTop + EditorBar::HEIGHT * scale - 1);
        QMap<QString, int> captions;
        // A std::function and not a plain lambda, because it calls itself for every child. It
        // walks the whole editor, bar and form together, which is how a second button with the
        // same caption would be found.
        std::function<void(Node*)> collect = [&](Node* node) {
            if (auto* label = qobject_cast<Label*>(node))
                ++captions[label->text()];
            for (Node* child : node->children())
                collect(child);
        };
        collect(win);
        // A caption that never occurred is missing from the map, and value() then gives 0.
        QCOMPARE(captions.value(QStringLiteral("返回")), 0);
        QCOMPARE(captions.value(QStringLiteral("取消")), 0);
        QCOMPARE(captions.value(QStringLiteral("删除")), 1);
        QCOMPARE(captions.value(QStringLiteral("保存")), 1);

        m_f->click(centreOf(GlobalConstant::myHeaderWin->backBn));
        // The header needs its own caption time after the window has eased out, so the wait covers
        // both and one more frame.
        m_f->clock().advance(EASED + HeaderWin::CAPTION_MS + FRAME);
        QVERIFY(!win || win->isReleased());
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 0);
    }

    // Focuses the lowest field and raises a keyboard of 500 pixels on the 1280 pixel screen. The
    // form must lift the field above 780 and must come back to where it was when the keyboard
    // goes.
    void keyboardKeepsTheFocusedFieldInView()
    {
        // Declared before the handle that installs it, so on return the handle goes first and the
        // slot is empty when the keyboard is destroyed.
        FakeSoftKeyboard keyboard;
        const auto installed = SoftKeyboard::slot.install(&keyboard);
        const qint64 aid = firstPostId(Kind::Blog);
        auto* win = openEditor<EditBlogWin>(aid);
        QVERIFY(win->isLoaded());
        // A long body pushes the link down to the keyboard's place.
        win->contentTxt->setText(QStringLiteral("一行正文\n").repeated(14));
        // Taken after the long text is in place, as this is the position the form has to return
        // to.
        const double restingY = win->mContent->y();
        // A function and not a value: the form moves under it, so the edge has to be measured anew
        // for each check.
        const auto linkBottom = [win] {
            return win->linkTxt->mapToScreen(win->linkTxt->localBounds().bottomLeft()).y();
        };
        // Without this the test would prove nothing, since a field already above 780 needs no
        // lift.
        QVERIFY(linkBottom() > 1280 - 500);
        m_f->click(centreOf(win->linkTxt));
        QVERIFY(win->linkTxt->hasFocus());

        keyboard.setHeightPx(500);
        QVERIFY(linkBottom() <= 1280 - 500);
        // The lift must also not overshoot: the field stays within two margins of the keyboard's
        // upper edge.
        QVERIFY(linkBottom() > 1280 - 500 - 2 * KeyboardLift::MARGIN_PX);
        win->linkTxt->setText(QStringLiteral("https://a.example/"));
        keyboard.setHeightPx(0);
        QCOMPARE(win->mContent->y(), restingY);
        QCOMPARE(win->linkTxt->text(), QStringLiteral("https://a.example/"));
    }

    void windowsAtPhoneDensity_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("ratio");
        // 360x640 logical pixels at ratio 3 are the 1080x1920 physical ones of the row's name.
        // Clicks and positions use the logical size.
        QTest::newRow("720x1280") << QSize(720, 1280) << 1;
        QTest::newRow("1080x1920 at ratio 3") << QSize(360, 640) << 3;
    }

    // Every control of both new windows lies inside the screen, in the order of the form.
    void windowsAtPhoneDensity()
    {
        QFETCH(QSize, size);
        QFETCH(int, ratio);
        QScreen* display = OffscreenScreens::withRatio(ratio);
        if (!display)
            QSKIP("no screen with this device-pixel ratio on this platform");
        // init() has already built an app at the standard size. It goes first, because the new one
        // sets the same global pointers.
        m_f.reset();
        build(size, display);
        signIn();
        // Confirms that the window really landed on the screen asked for; otherwise the row would
        // quietly test ratio 1.
        QCOMPARE(m_f->window().devicePixelRatio(), double(ratio));
        auto inside = [size](const Node* node) {
            const QRectF r(node->mapToScreen(node->localBounds().topLeft()),
                           node->mapToScreen(node->localBounds().bottomRight()));
            return QRectF(QPointF(0, 0), QSizeF(size)).contains(r);
        };
        WriteBlogWin* blog = openFromMenu<WriteBlogWin>(&NewPageWin::addBlogBn);
        // Lower than the centre of any control on the screen, so the first one passes. From then
        // on each centre must lie strictly below the one before.
        double lastY = -1;
        for (const Node* n :
             std::initializer_list<const Node*>{blog->titleTxt, blog->contentTxt, blog->linkTxt, blog->addPictureBn,
                                                blog->addThumbnailBn, blog->saveBn}) {
            QVERIFY(inside(n));
            QVERIFY(centreOf(n).y() > lastY);
            lastY = centreOf(n).y();
        }
        // Checked apart from the loop, as the button is not bound to a place below the save
        // button.
        QVERIFY(inside(blog->cancellBn));
        QVERIFY(addPicture(blog->addPictureBn, blog->pictureStrip(), GlobalConstant::myTopmostMc));
        waitForPictures(blog->pictureStrip());
        if (ratio == 3) {
            m_f->saveScreenshot(QStringLiteral("blog-write-dpr3.png"));
            // The picture it holds, in the viewer.
            openViewerOf(blog->pictureStrip()->thumbnail(0));
            auto* viewer = lastChildOf<PictureShowWin>(GlobalConstant::myTopmostMc);
            QVERIFY(viewer);
            // The viewer loads its picture after it opens, so a screenshot taken at once could
            // show an empty frame.
            QVERIFY(AppFixture::waitFor(
                [viewer] { return viewer->shownPicture() && viewer->shownPicture()->isVisible(); }));
            m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + 500); // the upload's toast gone
            m_f->saveScreenshot(QStringLiteral("picture-viewer-dpr3.png"));
            BackKeyRules::apply();
            m_f->clock().advance(EASED);
        }
        // The form holds a picture by now, so cancelling raises the question, unlike in
        // cancelBringsTheMenuBack(), where the form is untouched.
        m_f->click(centreOf(blog->cancellBn));
        QVERIFY(discardOnLeaving(*m_f));
        m_f->clock().advance(EASED);
        auto* video = openFromMenu<ReleaseVideoWin>(&NewPageWin::addVideoBn);
        for (const Node* n : std::initializer_list<const Node*>{video->titleTxt, video->linkTxt, video->addThumbnailBn,
                                                                video->saveBn, video->cancellBn})
            QVERIFY(inside(n));
    }

    // The fault table over every request of these windows.
    void requestFaults_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<Fault>("fault");
        // One row for each pair of script and fault, so a failure names both.
        for (const char* script : {"add_article.php", "add_picture.php", "doctor_article_details.php",
                                   "modify_article.php", "delete_article.php"})
            for (Fault fault : FaultTable::all())
                QTest::addRow("%s, %s", script, FaultTable::name(fault)) << QString::fromLatin1(script) << fault;
    }

    // Describes the window under test to FaultCheck, which then runs the fault: how to send the
    // request, when the window is usable again, how success shows and which toast belongs to which
    // fault. Each branch fills in these parts for its script.
    void requestFaults()
    {
        QFETCH(QString, script);
        QFETCH(Fault, fault);
        useScriptedServer();
        const QString base = QStringLiteral("/quorina/");
        // The local names hide the methods, hence the explicit calls. They come after
        // useScriptedServer() because two of the replies contain addresses of that server.
        const QByteArray goodDetails = this->goodDetails();
        const QByteArray goodPicture = this->goodPicture();
        const QByteArray goodSave = TestPostEditors::goodSave();

        FaultScreen screen;
        screen.script = base + script;
        QPointer<Node> win;
        // The field whose text must survive a failed request. The details branch has none and
        // returns before this pointer is used.
        TextEntry* typedField = nullptr;
        if (script == QLatin1String("add_article.php") || script == QLatin1String("add_picture.php")) {
            auto* w = openFromMenu<WriteBlogWin>(&NewPageWin::addBlogBn);
            win = w;
            typedField = w->titleTxt;
            // The window checks its form before it sends, so it needs a body here and the title
            // set at the end; otherwise save would be refused and no request would go out.
            w->contentTxt->setText(QStringLiteral("正文"));
            if (script == QLatin1String("add_article.php")) {
                screen.address = &GlobalConstant::nDoctorAddArticleURL;
                screen.goodReply = goodSave;
                screen.send = [this, w] { m_f->click(centreOf(w->saveBn)); };
                // The guarded pointer is tested first: w is a plain copy and may be read only
                // while the window exists.
                screen.ready = [win, w] { return win && !w->isClosing() && w->saveBn->isActive(); };
                screen.recovered = [win] { return !win || win->isReleased(); };
                screen.ownToast = PostTexts::SaveFailed;
                // These two faults still count as a success for a save. For the upload further
                // down the huge body alone does; wrong types there end in the failure text.
                screen.toastFor = {{Fault::WrongTypes, WriteBlogWin::SAVED}, {Fault::HugeBody, WriteBlogWin::SAVED}};
            } else {
                screen.address = &GlobalConstant::nDoctorPictureSaveURL;
                screen.goodReply = goodPicture;
                // The upload goes out once the picture is decoded.
                screen.send = [this, w] {
                    // One run can send more than once, so the arrivals are compared with the
                    // number before this pick and not with zero.
                    const int before = arrivals("add_picture.php");
                    pickPicture(w->addPictureBn, GlobalConstant::myTopmostMc);
                    AppFixture::waitFor(
                        [&] { return arrivals("add_picture.php") > before || GetNetData::liveCount() > 0; });
                };
                screen.ready = [win, w] { return win && w->addPictureBn->isActive(); };
                // For an upload success leaves the window open, with the picture in its row.
                screen.recovered = [win, w] { return win && w->_contentAmount() >= 1; };
                screen.ownToast = QStringLiteral("图片上传失败，请重新上传");
                screen.toastFor = {{Fault::HugeBody, WriteBlogWin::UPLOADED}};
            }
        } else if (script == QLatin1String("doctor_article_details.php")) {
            // The editor is made by the send; a failed load leaves it empty and saving refused.
            screen.address = &GlobalConstant::nDoctorArticleDetailsURL;
            screen.goodReply = goodDetails;
            // The editor does not exist yet when these functions are made. They share one holder,
            // so the editor that send creates is seen by all of them, and it reads as null once
            // that editor is deleted.
            auto holder = std::make_shared<QPointer<EditBlogWin>>();
            screen.send = [holder] {
                *holder = new EditBlogWin(7);
                GlobalConstant::mySecondWin->openWin(*holder);
            };
            screen.ready = [holder] { return *holder && !(*holder)->isLoaded() && (*holder)->saveBn->isActive(); };
            // A save tapped on the empty form asks for the post again.
            screen.retry = [this, holder] { m_f->click(centreOf((*holder)->saveBn)); };
            // A huge title comes cut to what the field holds.
            screen.recovered = [holder] {
                // Compares just the beginning, so the same test serves the normal and the huge
                // reply.
                return *holder && (*holder)->isLoaded() &&
                       (*holder)->titleTxt->text().startsWith(QStringLiteral("旧标题"));
            };
            screen.ownToast = PostTexts::LoadFailed;
            screen.toastFor = {{Fault::HugeBody, QString()}};
            screen.typed = [holder] { return *holder ? (*holder)->titleTxt->text() : QString(); };
            // Runs here and returns, because the common end of the function fills in a typed
            // field, which this branch does not have.
            FaultCheck(*m_f, *m_scripted).run(fault, screen);
            // The save that asked for the post again sent nothing.
            QCOMPARE(arrivals("modify_article.php"), 0);
            return;
        } else {
            const bool modify = script == QLatin1String("modify_article.php");
            auto* w = openEditor<EditVideoWin>(7);
            QVERIFY(w && w->isLoaded());
            win = w;
            typedField = w->titleTxt;
            // The video editor refuses to save without an address, and the request would then
            // never be sent.
            w->linkTxt->setText(QStringLiteral("https://v.example/7.mp4"));
            screen.address =
                modify ? &GlobalConstant::nDoctorModifyArticleURL : &GlobalConstant::nDoctorDeleteArticleURL;
            screen.goodReply = goodSave;
            // Deleting takes two taps, the button and the OK. Both belong to the send, since a
            // repeated attempt gets the question again.
            screen.send = [this, w, modify] {
                if (modify) {
                    m_f->click(centreOf(w->saveBn));
                } else {
                    m_f->click(centreOf(w->deleteBn));
                    m_f->click(centreOf(GlobalConstant::myConfirmWin->mConfirmOK()));
                }
            };
            screen.ready = [win, w] { return win && !win->isReleased() && w->saveBn->isActive(); };
            screen.recovered = [win] { return !win || win->isReleased(); };
            const QString done = modify ? PostTexts::Saved : PostTexts::Deleted;
            screen.ownToast = modify ? PostTexts::SaveFailed : PostTexts::DeleteFailed;
            screen.toastFor = {{Fault::WrongTypes, done}, {Fault::HugeBody, done}};
        }
        // Set after the window has opened and loaded, so that loading cannot overwrite it.
        typedField->setText(QStringLiteral("输入的标题"));
        // Once the window is gone there is no field to read, and the function gives an empty text
        // instead of touching a deleted object.
        screen.typed = [win, typedField] { return win && !win->isReleased() ? typedField->text() : QString(); };
        FaultCheck(*m_f, *m_scripted).run(fault, screen);
    }

private:
    static QString photoFile() { return m_pictures.filePath(QStringLiteral("photo.jpg")); }

    // Puts up a whole app for one test: the fixture first, then the addresses, the main form with
    // its layers, the topmost layer and last the two counting lists. windowsAtPhoneDensity() calls
    // it a second time with its own size and screen.
    void build(QSize size, QScreen* display = nullptr)
    {
        m_f = std::make_unique<AppFixture>(size, display);
        if (m_server)
            m_server->configureApp();
        auto* form = new MainForm();
        form->initMainForm();
        form->setX(0);
        new TopmostMc();
        m_blogs = new CountingList();
        m_videos = new CountingList();
        // Inserted at index 0, so both lists lie beneath everything else and do not cover the
        // windows.
        GlobalConstant::myStage->addChildAt(m_blogs, 0);
        GlobalConstant::myStage->addChildAt(m_videos, 0);
        // The windows reload the lists through these two pointers, so this is what makes their
        // reloads countable.
        GlobalConstant::myBlogDataList = m_blogs;
        GlobalConstant::myVideoDataList = m_videos;
    }

    // Signs the demo doctor in on this fixture's transport (its session cookie).
    void signIn() { QVERIFY2(signInDemoDoctor(), "the demo doctor could not sign in"); }

    // Points the app at a scripted server on which every column script answers well.
    void useScriptedServer()
    {
        m_scripted = std::make_unique<ScriptedHttpServer>();
        // All three base addresses lead to the one scripted server, so pages and pictures are
        // answered by the same place.
        GlobalConstant::configure(m_scripted->baseUrl(), m_scripted->baseUrl(), m_scripted->baseUrl());
        const QString base = QStringLiteral("/quorina/");
        m_scripted->json(base + "doctor_article_details.php", goodDetails());
        m_scripted->json(base + "add_picture.php", goodPicture());
        for (const char* s : {"add_article.php", "modify_article.php", "delete_article.php"})
            m_scripted->json(base + s, goodSave());
    }

    // Needs the scripted server to exist, since the picture addresses point to it. Both pictures
    // share one address and differ by their ids, 5 and 6.
    QByteArray goodDetails() const
    {
        const QString picture = m_scripted->url("/media/5.jpg");
        return json({{"result", 1},
                     {"msg", ""},
                     {"id", 7},
                     {"title", "旧标题"},
                     {"content", "旧正文"},
                     {"link", ""},
                     {"thumbid", 0},
                     {"thumb", ""},
                     {"picturelist",
                      QJsonArray{QJsonObject{{"id", 5}, {"url", picture}}, QJsonObject{{"id", 6}, {"url", picture}}}}});
    }

    QByteArray goodPicture() const
    {
        return json({{"result", 1}, {"msg", ""}, {"id", 31}, {"picture", m_scripted->url("/media/31.jpg")}});
    }

    static QByteArray goodSave() { return json({{"result", 1}, {"msg", ""}, {"id", 8}}); }

    // Searches from the newest request backwards and gives an empty body if the script was never
    // called. The slash before the name makes it match a whole file name and not just the end of a
    // longer one.
    QByteArray lastBodyOf(const QString& script) const
    {
        const QList<ScriptedHttpServer::Request>& received = m_scripted->received();
        for (auto r = received.crbegin(); r != received.crend(); ++r)
            if (r->path().endsWith(QLatin1Char('/') + script))
                return r->body;
        return {};
    }

    int arrivals(const QString& script) const
    {
        int n = 0;
        // Each comparison adds 1 when the path matches and 0 when it does not.
        for (const ScriptedHttpServer::Request& r : m_scripted->received())
            n += r.path().endsWith(QLatin1Char('/') + script);
        return n;
    }

    // The menu button is given as a pointer to a member, because the menu does not exist until the
    // helper has opened it. The result is null if the window that opened is of another type.
    template <typename W> W* openFromMenu(TouchArea* NewPageWin::*entry)
    {
        return qobject_cast<W*>(openFromNewPageMenu(*m_f, entry));
    }

    // Opens the editor as a column row does, and waits for the post.
    template <typename W> W* openEditor(qint64 id)
    {
        auto* win = new W(id);
        GlobalConstant::mySecondWin->openWin(win);
        m_f->clock().advance(EASED);
        // Returns in the end even when the post did not load, so tests that depend on the content
        // check isLoaded() themselves.
        AppFixture::waitFor([win] { return win->isLoaded(); });
        AppFixture::settled();
        return win;
    }

    // Goes the way a user does: the add button, the photo entry of the chooser, then the picker's
    // answer. Where the chooser opens depends on the window, so the caller names the layer.
    void pickPicture(TouchArea* addBn, Node* chooserLayer)
    {
        m_f->click(centreOf(addBn));
        auto* chooser = lastChildOf<CameraWin>(chooserLayer);
        // Nothing is picked then. addPicture() notices, because its count or address does not
        // change.
        if (!chooser)
            return;
        m_f->click(centreOf(chooser->mPhoto));
        m_picker.answer({Outcome::Picked, photoFile()});
        // Keeps the next click on the same spot from being taken for the second half of a double
        // tap.
        m_f->letDoubleTapTimePass();
    }

    // Picks the test photo with `addBn` and waits until it is stored and shown.
    template <typename Target> bool addPicture(TouchArea* addBn, Target* target, Node* chooserLayer)
    {
        // A row grows with each picture, so its count is the sign. A thumbnail slot always holds
        // one at most, so its address has to serve. The branch is chosen at compile time because
        // each type offers just one of the two methods.
        const auto shown = [target] {
            if constexpr (std::is_same_v<Target, PostThumbSlot>)
                return target->thumbURL();
            else
                return QString::number(target->count());
        };
        // Read before the pick, as the wait below ends on the first difference from it.
        const QString before = shown();
        pickPicture(addBn, chooserLayer);
        return AppFixture::waitFor([&] { return shown() != before; }) && AppFixture::settled();
    }

    // Waits until every thumbnail of the row shows its picture (for the screenshots).
    static void waitForPictures(const PostPictureStrip* strip)
    {
        AppFixture::waitFor([strip] {
            for (int i = 0; i < int(strip->count()); ++i)
                if (!strip->thumbnail(i)->picture()->isReady())
                    return false;
            return true;
        });
    }

    // Lets the toast on show go, so that the next one can show.
    void clearToast() { m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + FRAME); }

    // A failed check in here leaves this helper and not the test, so the callers look for the
    // viewer themselves afterwards.
    void openViewerOf(const QuestionPictureItem* item)
    {
        QVERIFY(item);
        m_f->click(centreOf(item));
    }

    // Call it right after the action that closes the window: the window must still be closing, and
    // the helper moves the clock itself.
    void expectBackInTheMenu(NewPageEntryWin* win)
    {
        auto* menu = qobject_cast<NewPageWin*>(GlobalConstant::myNewPageWin.data());
        QVERIFY(menu);
        QVERIFY(win->isClosing());
        m_f->clock().advance(EASED);
        QVERIFY(win->isReleased());
        QVERIFY(!menu->openWindow());
        // 360 is half of the 720 pixel screen, so this holds for the standard size. Position and
        // full opacity together show that the menu has finished coming back.
        QCOMPARE(menu->x(), 360 - menu->width() / 2);
        QCOMPARE(menu->alpha(), 1.0);
    }

    // Checks the layer and the header too: no editor is left, the caption beside the back button
    // is hidden again and the button no longer takes taps.
    void expectClosedAsByTheBackButton(const QPointer<PostEditorWin>& win)
    {
        m_f->clock().advance(EASED + HeaderWin::CAPTION_MS + FRAME);
        QVERIFY(!win || win->isReleased());
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 0);
        QCOMPARE(GlobalConstant::myHeaderWin->backTxt->x(), HeaderWin::CAPTION_HIDDEN_X);
        QVERIFY(!GlobalConstant::myHeaderWin->backBn->isActive());
    }

    QJsonObject details(qint64 aid) { return ServerReplies::articleDetails(aid); }

    QJsonArray list(Kind kind)
    {
        const QJsonObject reply = ServerReplies::articleList(kind);
        return reply.value("resultlist").toArray();
    }

    // Gives 0 if the server has no post of this kind.
    qint64 firstPostId(Kind kind)
    {
        const QJsonArray posts = list(kind);
        return posts.isEmpty() ? 0 : posts.first().toObject().value("id").toInteger();
    }

    // Returns the first row with this exact title, so it is reliable for titles that occur once,
    // like those of createPost().
    std::optional<QJsonObject> findPost(Kind kind, const QString& title)
    {
        for (const QJsonValue& row : list(kind))
            if (row.toObject().value("title").toString() == title)
                return row.toObject();
        return std::nullopt;
    }

    // Stores a post of `kind` with a thumbnail and `pictures` pictures of its
    // own, as an earlier visit would have; returns its details.
    QJsonObject createPost(Kind kind, int pictures)
    {
        // Uploads the photo without any window and returns the id it got, or 0 if the upload
        // failed. Each call stores a picture anew, so the thumbnail and the pictures of one post
        // have different ids.
        const auto upload = [] {
            const QByteArray jpeg = PictureUpload::prepare(photoFile());
            const auto stored = AppFixture::ask<ColumnReplies::StoredPicture>(
                [jpeg](Lifetime life, ReplyOk<ColumnReplies::StoredPicture> ok, GetNetData::Fail fail) {
                    ColumnEndpoints::addPicture(jpeg, life, ok, fail);
                });
            return stored && stored->picture ? qint64(stored->picture->id) : 0;
        };
        ColumnEndpoints::ArticleFields post;
        post.kind = kind;
        // The running number makes the title unique on the server, and the post is found again by
        // it below.
        post.title = QStringLiteral("测试文章 %1").arg(++m_posts);
        post.content = kind == Kind::Blog ? QStringLiteral("原来的正文") : QString();
        // The counter was raised for the title, so title and address carry the same number.
        post.link = kind == Kind::Video ? QStringLiteral("https://v.example/%1.mp4").arg(m_posts) : QString();
        post.thumb = upload();
        for (int i = 0; i < pictures; ++i)
            post.pictureIds.append(upload());
        AppFixture::ask<AcceptedReply>([post](Lifetime life, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            ColumnEndpoints::addArticle(post, life, ok, fail);
        });
        // The list row is used for the id alone; the details come from a second request. If the
        // post was not stored, the result is an empty object.
        const std::optional<QJsonObject> row = findPost(kind, post.title);
        return row ? details(row->value("id").toInteger()) : QJsonObject();
    }

    // Static because photoFile() is. The directory and the photo in it are removed when the
    // program ends.
    static inline QTemporaryDir m_pictures;
    // Declared before its handle, so that on destruction the handle goes first and the slot is not
    // left with a dead picker. The voice devices below keep the same order.
    FakeMediaPicker m_picker;
    ServiceSlot<MediaPicker>::Installed m_pickerInstalled;
    std::unique_ptr<FakeVoiceDevices> m_devices;
    ServiceSlot<VoiceDevices>::Installed m_devicesInstalled;
    std::unique_ptr<DataServerProcess> m_server;
    std::unique_ptr<ScriptedHttpServer> m_scripted;
    // Declared after the servers and the fakes, so that the app is destroyed before what it uses.
    std::unique_ptr<AppFixture> m_f;
    // Plain pointers to the lists of the current app; build() replaces them each time, and they
    // are not to be used once the fixture is gone.
    CountingList* m_blogs = nullptr;
    CountingList* m_videos = nullptr;
    // Never set back, since the data server keeps the posts of earlier tests and a repeated title
    // would find the wrong one.
    int m_posts = 0;
};

// Supplies main(), which runs initMain() first. The class is declared in a source file, so the moc
// output has to be included after it.
QTEST_MAIN(TestPostEditors)
#include "tst_post_editors.moc"

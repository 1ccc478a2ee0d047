/*
 * Clicks through the picture chooser sheet on a 720×1280 stage, against a real temporary folder
 * that is filled anew for each case. init() builds the stage, the topmost layer and the folder.
 * open() then puts a sheet on that layer and waits until its thumbnails are decoded, so cases may
 * look at tiles straight away. Whatever the sheet reports lands in m_results, which the cases
 * compare with the tile or button they clicked. The last case goes through QtMediaPicker instead
 * and keeps its own result lists.
 */
#include "AppFixture.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/TouchArea.h"
#include "media/QtMediaPicker.h"
#include "static/GlobalConstant.h"
#include "static/media/PictureSheet.h"
#include "win/topmostWin/TopmostMc.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(MediaPicker::Outcome)

namespace {

// A QVERIFY that fails here leaves this helper alone: the case is marked failed, but makeFixture()
// carries on with the next file.
void writePicture(const QString& path, QColor color, const char* format)
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.fillRect(20, 20, 60, 40, Qt::white);
    // The painter has to let go of the image before it is saved.
    painter.end();
    QVERIFY(image.save(path, format));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A folder as a doctor's pictures folder may be: two folders, pictures of any
// case of suffix, a file that only says it is a picture, a text and a hidden picture.
void makeFixture(const QString& root)
{
    QDir dir(root);
    QVERIFY(dir.mkpath(QStringLiteral("体检")));
    QVERIFY(dir.mkpath(QStringLiteral("病历")));
    // QImage::save() creates no folders, so both mkpath() calls have to come before this.
    writePicture(dir.filePath(QStringLiteral("体检/胸片.png")), QColor(0x44, 0x66, 0x99), "PNG");
    writePicture(dir.filePath(QStringLiteral("a.png")), QColor(0x1f, 0x8f, 0x8a), "PNG");
    writePicture(dir.filePath(QStringLiteral("b.JPG")), QColor(0xf0, 0x8c, 0x3c), "JPG");
    writeFile(dir.filePath(QStringLiteral("broken.jpg")), "not a picture at all");
    writeFile(dir.filePath(QStringLiteral("notes.txt")), "text");
    writePicture(dir.filePath(QStringLiteral(".hidden.png")), Qt::black, "PNG");
}

// The order the sheet must list: folders first, then pictures. notes.txt and .hidden.png are left
// out, while broken.jpg stays in because its suffix alone gets it listed.
const QStringList TOP_NAMES{QStringLiteral("体检"), QStringLiteral("病历"), QStringLiteral("a.png"),
                            QStringLiteral("b.JPG"), QStringLiteral("broken.jpg")};
// These tile numbers are positions in TOP_NAMES. A file added to makeFixture() that is listed
// earlier shifts them, and the list above has to change with them.
constexpr int FOLDER_TILE = 0;
constexpr int EMPTY_FOLDER_TILE = 1;
constexpr int PICTURE_TILE = 2;
constexpr int BROKEN_TILE = 4;

// Clicks are given in screen coordinates, so the middle of the node's own bounds is mapped through
// its parents first.
QPointF centreOf(const Node* node)
{
    return node->mapToScreen(node->localBounds().center());
}

// Every label's text under `node`.
QStringList textsUnder(const Node* node)
{
    QStringList texts;
    // Goes down depth first. The text of `node` itself is not included, even when it is a label.
    for (const Node* child : node->children()) {
        if (const auto* label = qobject_cast<const Label*>(child))
            texts << label->text();
        texts += textsUnder(child);
    }
    return texts;
}

// The touch area and its thumbnail are siblings under one parent, so the search covers the
// parent's direct children and not the tile's own.
bool showsAThumbnail(const TouchArea* tile)
{
    const Node* face = tile->parentNode();
    return std::any_of(face->children().cbegin(), face->children().cend(),
                       [](const Node* n) { return qobject_cast<const Picture*>(n) != nullptr; });
}

} // namespace

class TestPictureSheet : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The stage must exist before the layer, and the layer before open(), which parents its
        // sheets to GlobalConstant::myTopmostMc.
        m_app = std::make_unique<AppFixture>(QSize(720, 1280));
        new TopmostMc();
        m_dir = std::make_unique<QTemporaryDir>();
        makeFixture(m_dir->path());
        m_results.clear();
    }

    void cleanup()
    {
        // The layer, with any sheet still on it, is deleted while the application fixture is
        // alive. The folder goes last, after everything that may read from it.
        if (GlobalConstant::myTopmostMc)
            GlobalConstant::myTopmostMc->removeFromParent();
        AppFixture::flushDeletes();
        m_app.reset();
        m_dir.reset();
    }

    void listsFoldersThenPicturesWithThumbnails()
    {
        PictureSheet* sheet = open();
        QCOMPARE(sheet->folder(), m_dir->path());
        QCOMPARE(sheet->names(), TOP_NAMES);
        QCOMPARE(sheet->tiles.size(), TOP_NAMES.size());
        QVERIFY(textsUnder(sheet).contains(QStringLiteral("选择图片")));
        QVERIFY(textsUnder(sheet).contains(QStringLiteral("取消")));
        QVERIFY(showsAThumbnail(sheet->tiles.at(PICTURE_TILE)));
        QVERIFY(showsAThumbnail(sheet->tiles.at(PICTURE_TILE + 1)));
        // The broken file keeps its tile, but shows a text in place of a thumbnail.
        QVERIFY(!showsAThumbnail(sheet->tiles.at(BROKEN_TILE)));
        QVERIFY(textsUnder(sheet->tiles.at(BROKEN_TILE)->parentNode()).contains(QStringLiteral("无法读取")));
        QVERIFY(sheet->emptyTxt->text().isEmpty());
        m_app->saveScreenshot(QStringLiteral("picture-sheet.png"));
    }

    void entersAFolderAndGoesUp()
    {
        PictureSheet* sheet = open();
        m_app->click(centreOf(sheet->tiles.at(FOLDER_TILE)));
        QCOMPARE(sheet->folder(), QDir(m_dir->path()).filePath(QStringLiteral("体检")));
        QCOMPARE(sheet->names(), QStringList{QStringLiteral("胸片.png")});
        // Entering a folder starts new decoding that open() did not wait for, so the thumbnail
        // check needs a wait of its own.
        QVERIFY(AppFixture::waitFor([&] { return sheet->decoding() == 0; }));
        QVERIFY(showsAThumbnail(sheet->tiles.at(0)));

        m_app->click(centreOf(sheet->upBn));
        QCOMPARE(sheet->folder(), m_dir->path());
        QCOMPARE(sheet->names(), TOP_NAMES);

        m_app->click(centreOf(sheet->tiles.at(EMPTY_FOLDER_TILE)));
        QVERIFY(sheet->names().isEmpty());
        QCOMPARE(sheet->emptyTxt->text(), QStringLiteral("此文件夹里没有图片"));
        // Moving between folders must not count as an answer to the caller.
        QVERIFY(m_results.isEmpty());
    }

    void tapsEndTheSheet_data()
    {
        QTest::addColumn<int>("tile"); // -1: 取消
        // No outcome means the tap must leave the sheet open and report nothing.
        QTest::addColumn<std::optional<MediaPicker::Outcome>>("outcome");
        QTest::addColumn<QString>("file");
        QTest::newRow("a picture") << PICTURE_TILE << std::optional(MediaPicker::Outcome::Picked)
                                   << QStringLiteral("a.png");
        QTest::newRow("a picture of an upper-case suffix")
            << PICTURE_TILE + 1 << std::optional(MediaPicker::Outcome::Picked) << QStringLiteral("b.JPG");
        QTest::newRow("取消") << -1 << std::optional(MediaPicker::Outcome::Cancelled) << QString();
        QTest::newRow("a file that is no picture") << BROKEN_TILE << std::optional<MediaPicker::Outcome>() << QString();
    }
    void tapsEndTheSheet()
    {
        QFETCH(int, tile);
        QFETCH(std::optional<MediaPicker::Outcome>, outcome);
        QFETCH(QString, file);
        // A tap may end the sheet and flushDeletes() then frees it, so it is held by a QPointer
        // and the last check accepts either a null pointer or a released sheet.
        QPointer<PictureSheet> sheet = open();
        m_app->click(centreOf(tile < 0 ? sheet->cancelBn : sheet->tiles.at(tile)));
        AppFixture::flushDeletes();
        if (!outcome) {
            QVERIFY(m_results.isEmpty());
            QVERIFY(sheet && !sheet->isReleased());
            return;
        }
        QCOMPARE(m_results.size(), 1);
        QCOMPARE(m_results.first().outcome, *outcome);
        // A cancel carries an empty file. Joining an empty name to the folder would give the
        // folder's own path, hence the separate branch.
        QCOMPARE(m_results.first().file, file.isEmpty() ? QString() : QDir(m_dir->path()).filePath(file));
        QVERIFY(!sheet || sheet->isReleased());
    }

    void sheetTakesTheTapsOnItsBlankParts()
    {
        PictureSheet* sheet = open();
        int under = 0;
        auto* behind = new TouchArea(720, 1280);
        // Index 0 puts the counting area beneath everything else on the stage. It covers the full
        // 720×1280, so a press that the sheet lets through anywhere is counted.
        m_app->stage()->addChildAt(behind, 0);
        behind->onPress = [&](QPointF) { ++under; };
        // Between the tiles, on the folder's row and below the grid.
        for (const QPointF p : {QPointF(10, 400), QPointF(360, 120), QPointF(360, 1250)})
            m_app->click(p);
        QCOMPARE(under, 0);
        QVERIFY(!sheet->isReleased());
    }

    // The desktop's gallery opens the sheet; a second launch ends the first as a cancel and closes its sheet.
    void desktopGalleryIsTheSheet()
    {
        QtMediaPicker picker(&m_app->window());
        QList<QPointer<PictureSheet>> sheets;
        // Stands in for the application's wiring: it opens a sheet and hands back a function that
        // closes it. The QPointer lets that function be called after the sheet is gone.
        picker.setDesktopSheet([&](const QString& folder, MediaPicker::Done done) {
            QPointer<PictureSheet> sheet = new PictureSheet(folder, GlobalConstant::myTopmostMc, std::move(done));
            sheets << sheet;
            return std::function<void()>([sheet] {
                if (sheet)
                    sheet->dismiss();
            });
        });
        QVERIFY(picker.isAvailable(MediaPicker::Source::Gallery));
        QList<MediaPicker::Result> first, second;
        picker.launch(MediaPicker::Source::Gallery, m_app->stage()->lifetime(),
                      [&](const MediaPicker::Result& r) { first << r; });
        QCOMPARE(sheets.size(), 1);
        QVERIFY(sheets.first()->parentNode() == GlobalConstant::myTopmostMc.data());

        picker.launch(MediaPicker::Source::Gallery, m_app->stage()->lifetime(),
                      [&](const MediaPicker::Result& r) { second << r; });
        QVERIFY(AppFixture::waitFor([&] { return !first.isEmpty(); }));
        QCOMPARE(first.first().outcome, MediaPicker::Outcome::Cancelled);
        QVERIFY(!sheets.first() || sheets.first()->isReleased());
        QCOMPARE(sheets.size(), 2);

        QVERIFY(AppFixture::waitFor([&] { return sheets.last()->decoding() == 0; }));
        m_app->click(centreOf(sheets.last()->cancelBn));
        QVERIFY(AppFixture::waitFor([&] { return !second.isEmpty(); }));
        QCOMPARE(second.first().outcome, MediaPicker::Outcome::Cancelled);
        // Ending the second sheet must not report to the first caller again.
        QCOMPARE(first.size(), 1);
    }

private:
    PictureSheet* open()
    {
        auto* sheet = new PictureSheet(m_dir->path(), GlobalConstant::myTopmostMc,
                                       [this](const MediaPicker::Result& r) { m_results << r; });
        // QVERIFY expands to a bare `return;`, which does not compile in a function that returns a
        // pointer. The lambda takes that return, so after a timeout the case is marked failed but
        // still gets its sheet.
        [&] { QVERIFY(AppFixture::waitFor([&] { return sheet->decoding() == 0; })); }();
        return sheet;
    }

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<MediaPicker::Result> m_results;
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below it.
QTEST_MAIN(TestPictureSheet)
#include "tst_picture_sheet.moc"

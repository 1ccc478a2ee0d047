/*
 * Builds a full-screen picture chooser and drives it from folder to folder until one result is
 * reported. The constructor lays out the fixed parts and calls show(), which empties the grid and
 * refills it; folder tiles and the 上一级 button call show() again. Each picture tile starts a
 * background decode that comes back to the interface through a watcher, and m_generation ties that
 * answer to the listing it was started for. Every way out empties m_done before or while the sheet
 * is removed, so finish(), dismiss() and onRemoved() together report at most once.
 */
#include "PictureSheet.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "media/PictureFile.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"
#include "static/widgets/ListContent.h"
#include "static/widgets/StageFill.h"
#include "static/widgets/TextButton.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

namespace {
constexpr double BAR_BUTTON_W = 130;
constexpr double BAR_BUTTON_H = 64;
constexpr double FOLDER_ROW_H = 60;
constexpr double GRID_TOP = Theme::HeaderHeight + FOLDER_ROW_H;
constexpr double GRID_PAD = 10;
constexpr double CAPTION_GAP = 8;

// Turns each suffix into a name filter, such as "*.jpg". QDir matches these without regard to case
// unless told otherwise, so "A.JPG" is listed too.
QStringList pictureFilters()
{
    QStringList filters;
    for (const QString& suffix : PictureSheet::PICTURE_SUFFIXES)
        filters << QStringLiteral("*.") + suffix;
    return filters;
}

constexpr QDir::SortFlags BY_NAME = QDir::Name | QDir::IgnoreCase | QDir::LocaleAware;
} // namespace

const QStringList PictureSheet::PICTURE_SUFFIXES{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                                 QStringLiteral("bmp"), QStringLiteral("gif"),  QStringLiteral("webp")};

PictureSheet::PictureSheet(const QString& folder, Node* layer, MediaPicker::Done done) : m_done(std::move(done))
{
    auto* background = new Rect(GlobalConstant::MAIN_WIDTH, 0, Theme::Page, this);
    // Nothing under the sheet takes a touch, wherever it lands.
    background->swallowTouches();
    StageFill::follow(background, [background](QSizeF size) { background->setSize(size.width(), size.height()); });
    buildBar();
    const double gridHeight = StageFill::designSize().height() - GRID_TOP;
    m_mask = new Rect(GlobalConstant::MAIN_WIDTH, gridHeight, Qt::transparent, this);
    m_mask->setY(GRID_TOP);
    m_content = new ListContent(gridHeight, this);
    m_content->setY(GRID_TOP);
    m_content->setMask(m_mask);
    m_scroll = new EasingAction(m_content, m_mask, {.dragPastEnds = true});
    emptyTxt = new Label({}, Theme::FontBody, Theme::TextMuted, this);
    // The first folder is listed before the sheet joins the layer, so it appears already filled.
    // Without a layer it is built but put nowhere.
    show(folder);
    if (layer)
        layer->addChild(this);
}

void PictureSheet::buildBar()
{
    auto* bar = new Rect(GlobalConstant::MAIN_WIDTH, Theme::HeaderHeight, Theme::Brand, this);
    auto* title = new Label(QStringLiteral("选择图片"), Theme::FontTitle, Theme::TextOnBrand, bar);
    title->setBold(true);
    title->setPos((GlobalConstant::MAIN_WIDTH - title->textWidth()) / 2,
                  (Theme::HeaderHeight - title->textHeight()) / 2);
    const TextButton::Look look{BAR_BUTTON_W,       BAR_BUTTON_H,    Theme::BrandDark,
                                Theme::TextOnBrand, Theme::FontBody, BAR_BUTTON_H / 2};
    const double buttonY = (Theme::HeaderHeight - BAR_BUTTON_H) / 2;
    upBn = TextButton::make(bar, QStringLiteral("上一级"), look, [this] { show(QFileInfo(m_folder).path()); });
    upBn->setPos(Theme::Margin / 2, buttonY);
    cancelBn = TextButton::make(bar, QStringLiteral("取消"), look, [this] {
        finish({MediaPicker::Outcome::Cancelled, {}});
    });
    cancelBn->setPos(GlobalConstant::MAIN_WIDTH - Theme::Margin / 2 - BAR_BUTTON_W, buttonY);

    folderTxt = new Label({}, Theme::FontSmall, Theme::TextMuted, this);
    folderTxt->setElideWidth(GlobalConstant::MAIN_WIDTH - 2 * Theme::Margin);
}

QStringList PictureSheet::names() const
{
    return m_names;
}

// Replaces the whole grid with the contents of `folder`. The generation is raised first, so that
// decodes begun for the previous listing no longer match when they finish.
void PictureSheet::show(const QString& folder)
{
    ++m_generation;
    // Copied before the content is cleared: a folder tile's tap passes a reference to the path
    // held in its own closure, which may go with the tile, so `folder` is not read after this.
    // cleanPath also drops a trailing slash; with one, QFileInfo("/a/b/").path() would give "/a/b"
    // and 上一级 would stay where it is.
    m_folder = QDir::cleanPath(folder);
    m_names.clear();
    // The list holds plain pointers, so it is emptied together with the nodes it points to.
    tiles.clear();
    m_content->clear();
    m_content->setY(GRID_TOP);

    const QDir dir(m_folder);
    const bool atTop = QDir(m_folder).isRoot();
    // At the root there is no parent to show, so the button is both hidden and made inactive.
    upBn->setVisible(!atTop);
    upBn->setActive(!atTop);
    folderTxt->setText(QDir::toNativeSeparators(m_folder));
    folderTxt->setPos(Theme::Margin, Theme::HeaderHeight + (FOLDER_ROW_H - folderTxt->textHeight()) / 2);

    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, BY_NAME);
    const QFileInfoList pictures = dir.entryInfoList(pictureFilters(), QDir::Files, BY_NAME);
    // The index is the number of names so far, read before addCell() appends its own. Pictures
    // therefore go on where the folders end: after three folders, the first picture gets index 3.
    for (const QFileInfo& info : folders)
        addFolderTile(int(m_names.size()), info.filePath(), info.fileName());
    for (const QFileInfo& info : pictures)
        addPictureTile(int(m_names.size()), info.filePath(), info.fileName());

    // Readability is asked first, because a folder that cannot be opened also lists nothing and
    // would otherwise be reported as having no pictures. A folder with only subfolders shows no
    // text, since m_names counts them as well.
    const QString empty = !dir.isReadable()   ? QStringLiteral("无法打开此文件夹")
                          : m_names.isEmpty() ? QStringLiteral("此文件夹里没有图片")
                                              : QString();
    emptyTxt->setText(empty);
    emptyTxt->setPos((GlobalConstant::MAIN_WIDTH - emptyTxt->textWidth()) / 2, GRID_TOP + 3 * GRID_PAD);
    m_scroll->keepInRange();
}

// Appends the name and places the cell from its index. The caller must append exactly one touch
// area to `tiles` afterwards, or names() and `tiles` no longer match by position.
Node* PictureSheet::addCell(int index, const QString& name)
{
    m_names.append(name);
    auto* cell = new Node(m_content);
    const int row = index / COLUMNS;
    const int column = index % COLUMNS;
    // The four columns take 660 together and are centred in the width. Index 5 is row 1, column 1:
    // its tile starts at left + 165 + 7.5 and at 10 + 210 = 220 down.
    const double left = (GlobalConstant::MAIN_WIDTH - COLUMNS * CELL_W) / 2;
    cell->setPos(left + column * CELL_W + (CELL_W - TILE) / 2, GRID_PAD + row * CELL_H);
    auto* caption = new Label(name, Theme::FontTiny, Theme::Text, cell);
    caption->setElideWidth(CELL_W - 6);
    // Centres the caption under the tile but keeps it 3 inside the cell's edge. A caption 100 wide
    // lands at 25; one elided to the full 159 lands at -4.5, which is also the lower bound.
    caption->setPos(std::max(-(CELL_W - TILE) / 2 + 3, (TILE - caption->textWidth()) / 2), TILE + CAPTION_GAP);
    return cell;
}

void PictureSheet::addFolderTile(int index, const QString& path, const QString& name)
{
    Node* cell = addCell(index, name);
    auto* face = new Rect(TILE, TILE, Theme::BrandLight, cell);
    face->setRadius(Theme::Radius);
    auto* glyph = new Label(QStringLiteral("文件夹"), Theme::FontSmall, Theme::Brand, face);
    glyph->setPos((TILE - glyph->textWidth()) / 2, (TILE - glyph->textHeight()) / 2);
    auto* tile = new TouchArea(TILE, TILE, face);
    // The path is captured by value, as the file info it came from is gone when the tap arrives.
    new TapTest(tile, [this, path] { show(path); });
    tiles.append(tile);
}

void PictureSheet::addPictureTile(int index, const QString& path, const QString& name)
{
    Node* cell = addCell(index, name);
    auto* face = new Rect(TILE, TILE, Theme::Card, cell);
    face->setRadius(Theme::Radius);
    face->setBorder(1, Theme::Line);
    auto* tile = new TouchArea(TILE, TILE, face);
    // Pickable once its thumbnail shows it is a picture.
    tile->setActive(false);
    new TapTest(tile, [this, path] { finish({MediaPicker::Outcome::Picked, path}); });
    tiles.append(tile);
    decodeThumbnail(path, face, tile);
}

// Decodes one picture on a pool thread and fills its tile when the result is back. The tile stays
// inactive until then, and for good when the result is null.
void PictureSheet::decodeThumbnail(const QString& path, Rect* face, TouchArea* tile)
{
    ++m_decoding;
    auto* watcher = new QFutureWatcher<QImage>(this);
    // The lifetime object is the context of the connection, so the lambda, which uses `this`, is
    // not run after that object is destroyed. The generation is captured by value, as it stood
    // when the decode began.
    connect(watcher, &QFutureWatcherBase::finished, lifetime().object(),
            [this, watcher, generation = m_generation, face = QPointer<Rect>(face), tile = QPointer<TouchArea>(tile)] {
                // Counted down before the early returns, so decoding() reaches zero even when
                // results are dropped.
                --m_decoding;
                const QImage thumbnail = watcher->result();
                // Deleted later, not at once, because the watcher is still emitting the signal
                // that runs this.
                watcher->deleteLater();
                // A new listing changes the generation; the guarded pointers cover a face or tile
                // destroyed in any other way.
                if (generation != m_generation || !face || !tile)
                    return;
                if (thumbnail.isNull()) {
                    auto* unreadable = new Label(QStringLiteral("无法读取"), Theme::FontTiny, Theme::TextMuted, face);
                    unreadable->setPos((TILE - unreadable->textWidth()) / 2, (TILE - unreadable->textHeight()) / 2);
                    return;
                }
                auto* picture = new Picture(face);
                picture->setFill(Picture::Fill::Fit);
                picture->setImage(thumbnail);
                // Leaves a margin of 10 on each side: 150 - 20 gives a box of 130, in which the
                // picture is fitted.
                picture->setSize(TILE - 2 * GRID_PAD, TILE - 2 * GRID_PAD);
                picture->setPos(GRID_PAD, GRID_PAD);
                tile->setActive(true);
            });
    // Set after the connection is made, so a decode that ends at once is still heard. The worker
    // holds only its own copy of the path and touches no node. For a picture of 4000 by 3000 the
    // size callback answers 300 by 225.
    watcher->setFuture(QtConcurrent::run([path] {
        return PictureFile::readScaled(
            path, [](QSize shown) { return shown.scaled(int(THUMB_PX), int(THUMB_PX), Qt::KeepAspectRatio); });
    }));
}

// Takes the callback out before the removal; onRemoved() then finds m_done empty and cannot report
// Cancelled ahead of the real result.
void PictureSheet::finish(const MediaPicker::Result& result)
{
    MediaPicker::Done done = std::exchange(m_done, {});
    // Closed first: whoever hears of the picture opens what comes next over the screen under it.
    removeFromParent();
    if (done)
        done(result);
}

void PictureSheet::dismiss()
{
    // Emptied before the removal, which would otherwise be reported as Cancelled.
    m_done = {};
    removeFromParent();
}

void PictureSheet::onRemoved()
{
    // A callback still here means the sheet was removed by neither finish() nor dismiss(), so the
    // caller is told it was cancelled.
    if (MediaPicker::Done done = std::exchange(m_done, {}))
        done({MediaPicker::Outcome::Cancelled, {}});
}

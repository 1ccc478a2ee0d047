#pragma once

#include "display/Node.h"
#include "media/MediaPicker.h"

#include <QList>
#include <QString>

class EasingAction;
class Label;
class ListContent;
class Rect;
class TouchArea;

// The desktop's picture chooser in the app's own look, over the whole screen:
// the folders and pictures of one folder as tiles, pictures with thumbnails
// decoded off the interface thread. A folder's tile enters it, 上一级 goes up,
// a picture's tile picks it, 取消 gives up. A file whose picture cannot be
// decoded says so on its tile and cannot be picked.
class PictureSheet : public Node {
    Q_OBJECT
public:
    static constexpr int COLUMNS = 4;
    static constexpr double TILE = 150;
    static constexpr double CELL_W = 165;
    static constexpr double CELL_H = 210;
    static constexpr double THUMB_PX = 300; // a thumbnail's longer side, decoded
    static const QStringList PICTURE_SUFFIXES;

    // Opens on `folder` over `layer`. `done` runs once: Picked with the file's
    // path, or Cancelled by 取消 or when the sheet leaves the tree otherwise.
    PictureSheet(const QString& folder, Node* layer, MediaPicker::Done done);

    // Closes the sheet without reporting anything.
    void dismiss();

    [[nodiscard]] QString folder() const { return m_folder; }
    // What the tiles show, in order: folders first, then pictures, each by name.
    [[nodiscard]] QStringList names() const;
    // How many thumbnails are still being decoded.
    [[nodiscard]] int decoding() const { return m_decoding; }

    TouchArea* cancelBn = nullptr;
    TouchArea* upBn = nullptr;
    Label* folderTxt = nullptr;
    Label* emptyTxt = nullptr;
    // One per entry, in the order of names().
    QList<TouchArea*> tiles;

protected:
    void onRemoved() override;

private:
    void buildBar();
    void show(const QString& folder);
    void addFolderTile(int index, const QString& path, const QString& name);
    void addPictureTile(int index, const QString& path, const QString& name);
    // A tile's cell in the grid, with the entry's name under it.
    Node* addCell(int index, const QString& name);
    void decodeThumbnail(const QString& path, Rect* face, TouchArea* tile);
    void finish(const MediaPicker::Result& result);

    MediaPicker::Done m_done;
    QString m_folder;
    QStringList m_names;
    Rect* m_mask = nullptr;
    ListContent* m_content = nullptr;
    EasingAction* m_scroll = nullptr;
    int m_decoding = 0;
    // Thumbnails of a folder left behind are dropped when they come.
    int m_generation = 0;
};

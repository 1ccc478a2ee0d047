#pragma once

#include <QColor>
#include <QString>

#include <functional>

class Node;
class TouchArea;

// A menu tile: a coloured disc with a bold glyph over a caption, opening on a
// tap by the rule of buttons (TapTest::Rule::Button). The touch area is the
// tile; the disc and the texts are its children.
class GlyphTile {
public:
    GlyphTile() = delete;

    struct Look {
        double width;
        double height;
        double disc; // diameter
        QColor discColor;
    };

    // Builds the tile in `parent` at (0, 0) and returns its touch area.
    static TouchArea* make(Node* parent, const QString& glyph, const QString& caption, const Look& look,
                           std::function<void()> onTap);
};

/*
 * Stacks a disc with its glyph and a caption inside one touch area, centring each across the tile.
 * The tile's height comes from the caller and is not checked against what the stack needs.
 */
#include "GlyphTile.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"

namespace {
constexpr double TOP = 10;
constexpr double CAPTION_GAP = 14;
} // namespace

TouchArea* GlyphTile::make(Node* parent, const QString& glyph, const QString& caption, const Look& look,
                           std::function<void()> onTap)
{
    auto* tile = new TouchArea(look.width, look.height, parent);
    auto* disc = new Rect(look.disc, look.disc, look.discColor, tile);
    // A radius of half the side turns the square into a circle.
    disc->setRadius(look.disc / 2);
    disc->setPos((look.width - look.disc) / 2, TOP);
    auto* mark = new Label(glyph, Theme::FontTitle + 6, Theme::TextOnBrand, tile);
    mark->setBold(true);
    mark->setPos((look.width - mark->textWidth()) / 2, TOP + (look.disc - mark->textHeight()) / 2);
    auto* text = new Label(caption, Theme::FontSmall, Theme::Text, tile);
    // With a disc of 100 the caption starts at 10 + 100 + 14 = 124.
    text->setPos((look.width - text->textWidth()) / 2, TOP + look.disc + CAPTION_GAP);
    new TapTest(tile, std::move(onTap), TapTest::Rule::Button);
    return tile;
}

/*
 * Draws a post's row and hands the post on to the editor or the share panel. The constructor
 * stores the data; build() makes the nodes and connects the two buttons. Subclasses shape the row
 * through textX() and buildExtras(), which build() calls. The editor gets the kind and id through
 * a factory, while the share panel finds the post in GlobalConstant, so share() fills those fields
 * before it opens the panel.
 */
#include "PostListCell.h"

#include "display/Accessibility.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"
#include "win/secondWin/SecondLayerWin.h"

namespace {
constexpr double TITLE_Y = 22;
constexpr double PRAISE_Y = 76;
constexpr double PRAISE_ICON = 28;
constexpr double BUTTON_GAP = 16;
constexpr double SHARE_X = GlobalConstant::MAIN_WIDTH - Theme::Margin - PostListCell::BUTTON_WIDTH;
// The buttons are placed from the right edge inwards: with a width of 96 and a gap of 16, this one
// starts 112 to the left of the share button.
constexpr double EDIT_X = SHARE_X - BUTTON_GAP - PostListCell::BUTTON_WIDTH;
} // namespace

PostListCell::PostListCell(ColumnDataList::Kind kind, qint64 id, const QString& title, const QString& abstract,
                           const QString& thumb, const QString& sharelink, const QString& qrcode, int praise,
                           Node* parent)
    : LazyRow(GlobalConstant::MAIN_WIDTH, HEIGHT, parent), m_kind(kind), m_id(id), m_title(title), m_abstract(abstract),
      m_thumb(thumb), m_sharelink(sharelink), m_qrcode(qrcode), m_praise(praise)
{
}

// Title, praise count and separator all start here, and the title's width is counted from it. An
// override that returns 60 more moves them right by 60 and shortens the title by as much.
double PostListCell::textX() const
{
    return Theme::Margin;
}

void PostListCell::build()
{
    new Rect(GlobalConstant::MAIN_WIDTH, HEIGHT, Theme::Card, this);
    auto* line = new Rect(GlobalConstant::MAIN_WIDTH - textX(), 1, Theme::Line, this);
    line->setPos(textX(), HEIGHT - 1);
    // After the background, which would otherwise cover the extras, and before the shared labels
    // and buttons, which therefore lie above them.
    buildExtras();

    // Created empty: the text goes in once the server kind, weight and width are set, so it is
    // first shown under those settings.
    titleTxt = new Label(QString(), Theme::FontBody, Theme::Text, this);
    titleTxt->setServerKind(ServerText::Kind::Field);
    titleTxt->setBold(true);
    // Ends the title one gap before the edit button, so a long one is cut short instead of running
    // under it.
    titleTxt->setElideWidth(EDIT_X - BUTTON_GAP - textX());
    titleTxt->setText(m_title);
    titleTxt->setPos(textX(), TITLE_Y);

    auto* praiseIcon =
        new Picture(QUrl(QStringLiteral("qrc:/icons/column-praise.svg")), PRAISE_ICON, PRAISE_ICON, this);
    praiseIcon->setPos(textX(), PRAISE_Y);
    praiseNum = new Label(QString::number(m_praise), Theme::FontSmall, Theme::TextMuted, this);
    // Centres the number on the icon, whatever height the font gives it: a text 20 high in the 28
    // of the icon starts 4 lower.
    praiseNum->setPos(textX() + PRAISE_ICON + 10, PRAISE_Y + (PRAISE_ICON - praiseNum->textHeight()) / 2);

    editBn = addButton(QStringLiteral("编辑"), EDIT_X);
    mShare = addButton(QStringLiteral("分享"), SHARE_X);
    new TapTest(editBn, [this] { openEditor(); });
    new TapTest(mShare, [this] { share(); });
}

// Makes a visible outline and a separate, taller touch area over it, and returns the area; the
// caller attaches the tap.
TouchArea* PostListCell::addButton(const QString& caption, double x)
{
    auto* face = new Rect(BUTTON_WIDTH, BUTTON_HEIGHT, Qt::transparent, this);
    face->setRadius(BUTTON_HEIGHT / 2);
    face->setBorder(2, Theme::Brand);
    // Centred in the row: (124 - 52) / 2 = 36 above and below.
    face->setPos(x, (HEIGHT - BUTTON_HEIGHT) / 2);
    auto* label = new Label(caption, Theme::FontSmall, Theme::Brand, face);
    label->setAlign(Label::Align::Center);
    label->setWrapWidth(BUTTON_WIDTH);
    // The label is a child of the outline, so its position counts from the outline's top and not
    // from the row's.
    label->setY((BUTTON_HEIGHT - label->textHeight()) / 2);
    // The whole height of the row around the button takes its presses.
    auto* area = new TouchArea(BUTTON_WIDTH, HEIGHT, this);
    area->setX(x);
    // The area itself has no text, so it takes its accessible name from the label.
    Accessibility::setNameFrom(area, label);
    return area;
}

void PostListCell::openEditor() const
{
    // Copies for the lambda, which then does not depend on this row still being there when it
    // runs.
    const ColumnDataList::Kind kind = m_kind;
    const qint64 id = m_id;
    // One detail window at a time; nothing while no editor is installed.
    SecondLayerWin::openAlone([kind, id]() -> Node* {
        return ColumnDataList::editorFactory ? ColumnDataList::editorFactory(kind, id) : nullptr;
    });
}

void PostListCell::share() const
{
    // These fields are shared by all rows, so each share overwrites the post set before. They are
    // set even when no panel is installed.
    GlobalConstant::shareArticleTitle = m_title;
    GlobalConstant::shareArticleThumb = m_thumb;
    GlobalConstant::shareArticleAbstract = m_abstract;
    GlobalConstant::shareArticleLink = m_sharelink;
    GlobalConstant::shareArticleQRCode = m_qrcode;
    GlobalConstant::shareArticleID = QString::number(m_id);
    if (ColumnDataList::openSharePanel)
        ColumnDataList::openSharePanel();
}

void PostListCell::onRemoved()
{
    // Both pointers are null if the row was never built, so each is tested first.
    for (TouchArea* button : {editBn, mShare}) {
        if (!button)
            continue;
        // Dropping the handler as well as switching the area off keeps a late press from reaching
        // a removed row.
        button->onPress = {};
        button->setActive(false);
    }
    setAlpha(0);
}

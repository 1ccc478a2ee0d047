#include "ActionOpenning.h"

#include "BuildSettings.h"
#include "display/AfterFrame.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"
#include "time/Tween.h"

namespace {

Label* centredLabel(Node* parent, const QString& text, double size, const QColor& color, double y)
{
    auto* label = new Label(text, size, color, parent);
    // A text 200 wide goes to x = -100, so the parent's x = 0 runs through its middle.
    label->setPos(-label->textWidth() / 2, y);
    return label;
}

} // namespace

ActionOpenning::ActionOpenning(Node* s)
{
    const double screenH = GlobalConstant::myStageHeight / GlobalConstant::myScale;
    auto* backdrop = new Rect(GlobalConstant::MAIN_WIDTH, screenH, Theme::Brand, this);
    backdrop->setPos(-GlobalConstant::MAIN_WIDTH / 2.0, -screenH / 2);

    m_logo = buildLogo();
    m_caption = buildCaption();
    setScale(GlobalConstant::myScale);
    setPos(GlobalConstant::myStageWidth / 2.0, GlobalConstant::myStageHeight / 2.0);
    m_logo->setPos(0, -m_logo->height() / 2);
    m_caption->setPos(0, (GlobalConstant::myStageHeight / 2.0) / GlobalConstant::myScale - m_caption->height() / 2);
    s->addChild(this);
    // The first frame is the backdrop alone, as the launch screen is: the logo's picture
    // and the texts' glyphs and shaders would about double its time. They follow in the next.
    m_logo->setVisible(false);
    m_caption->setVisible(false);
    AfterFrame::first(lifetime(), [this] {
        m_logo->setVisible(true);
        m_caption->setVisible(true);
    });
}

Node* ActionOpenning::buildLogo()
{
    // Art centred on its own origin, like every clip of the screen.
    auto* logo = new Node(this);
    auto* inner = new Node(logo);
    auto* mark = new Picture(QUrl(QStringLiteral("qrc:/icons/logo.svg")), 180, 180, inner);
    mark->setPos(-90, 0);
    centredLabel(inner, GlobalConstant::APP_NAME, 52, Theme::TextOnBrand, 210)->setBold(true);
    m_version = centredLabel(inner, QStringLiteral("Version ") + GlobalConstant::VERSION, Theme::FontSmall,
                             QColor(255, 255, 255, 200), 290);
    inner->setY(-inner->height() / 2);
    return logo;
}

Node* ActionOpenning::buildCaption()
{
    auto* caption = new Node(this);
    auto* inner = new Node(caption);
    m_loading =
        centredLabel(inner, QString::fromUtf8(BuildSettings::Caption), Theme::FontSmall, QColor(255, 255, 255, 190), 0);
    // Room under the text, so the caption keeps clear of the screen's edge.
    new Rect(1, m_loading->textHeight() + 90, Qt::transparent, inner);
    inner->setY(-inner->height() / 2);
    return caption;
}

void ActionOpenning::OpenningClose()
{
    // The node stays in the tree until the fade has ended. Its own lifetime guards the callback
    // against a node that is deleted earlier.
    Tween::to(this, {{Prop::Alpha, 0}}, 500, Ease::CircIn, lifetime(), [this] { removeFromParent(); });
}

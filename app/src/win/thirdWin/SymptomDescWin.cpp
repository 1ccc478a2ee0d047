/*
 * Shows the symptom pictures and text of one booking. The constructor builds an empty strip and an
 * empty text card, then sends the request; show() fills both when the reply comes. Strip and text
 * each move behind a fixed mask, driven by an easing object that onRemoved() disposes of before
 * the base class cleans up.
 */
#include "SymptomDescWin.h"
#include "main/item/QuestionPictureItem.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/ServerText.h"
#include "static/EasingAction.h"
#include "static/EasingX.h"
#include "static/GlobalConstant.h"
#include "static/net/BookingEndpoints.h"
#include "static/theme/Theme.h"

namespace {

constexpr double STRIP_X = Theme::Margin;
constexpr double STRIP_WIDTH = GlobalConstant::MAIN_WIDTH - 2 * Theme::Margin;
// Each position builds on the one before: with a bar of 96 the pictures' title is at 120, the
// strip at 170, the text's title at 295 and the text at 345.
constexpr double PICTURES_TITLE_Y = SubScreenWin::BAR_HEIGHT + 24;
constexpr double STRIP_Y = PICTURES_TITLE_Y + 50;
constexpr double TEXT_TITLE_Y = STRIP_Y + SymptomDescWin::THUMB_SIZE + 30;
constexpr double TEXT_Y = TEXT_TITLE_Y + 50;
constexpr double TEXT_PADDING = 28;

Label* sectionTitle(const QString& text, double y, Node* parent)
{
    auto* title = new Label(text, Theme::FontSmall, Theme::TextMuted, parent);
    title->setPos(Theme::Margin, y);
    return title;
}

} // namespace

SymptomDescWin::SymptomDescWin(qint64 oid) : SubScreenWin(QStringLiteral("症状描述")), m_oid(oid)
{
    buildStrip();
    buildText();
    // Asked for last, because show() writes into the nodes built above. The reply is tied to this
    // screen's lifetime.
    BookingEndpoints::bookingDescription(m_oid, lifetime(),
                                         [this](const BookingDescriptionReply& reply) { show(reply); });
}

void SymptomDescWin::buildStrip()
{
    sectionTitle(QStringLiteral("患者上传的图片"), PICTURES_TITLE_Y, this);
    mPictureList = new Node(this);
    mPictureList->setPos(STRIP_X, STRIP_Y);
    // List and mask start at the same spot; the list moves while the mask stays.
    mMask = new Rect(STRIP_WIDTH, THUMB_SIZE, Qt::transparent, this);
    mMask->setPos(STRIP_X, STRIP_Y);
    m_stripEasing = new EasingX(mPictureList, mMask, mMask->x());
}

void SymptomDescWin::buildText()
{
    sectionTitle(QStringLiteral("症状"), TEXT_TITLE_Y, this);
    const double maskHeight = screenHeight() - TEXT_Y;
    m_textContent = new Node(this);
    // The whole visible area takes the finger, however short the text.
    new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, m_textContent);
    // Only the padding high (56) until show() knows the text.
    m_textCard = new Rect(STRIP_WIDTH, 2 * TEXT_PADDING, Theme::Card, m_textContent);
    m_textCard->setRadius(Theme::Radius);
    m_textCard->setBorder(1, Theme::Line);
    m_textCard->setX(STRIP_X);
    contentTxt = new Label(QString(), Theme::FontBody, Theme::Text, m_textCard);
    contentTxt->setWrapWidth(STRIP_WIDTH - 2 * TEXT_PADDING);
    contentTxt->setLineSpacing(8);
    // The patient's text is bounded like a notice, so a runaway reply cannot stall the layout.
    contentTxt->setServerKind(ServerText::Kind::Notice);
    contentTxt->setPos(TEXT_PADDING, TEXT_PADDING);
    auto* mask = new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, this);
    mask->setY(TEXT_Y);
    m_textEasing = new EasingAction(m_textContent, mask);
}

void SymptomDescWin::show(const BookingDescriptionReply& reply)
{
    contentTxt->setText(reply.content);
    // Measured after setText(): a text 200 high makes a card of 256.
    m_textCard->setSize(STRIP_WIDTH, contentTxt->textHeight() + 2 * TEXT_PADDING);

    for (const SymptomPicture& picture : reply.pictures) {
        // Both lists grow together, so one index names the same picture in each.
        m_urls.append(picture.url);
        m_ids.append(picture.pid);
    }
    // The thumbnails come once every address is in: each takes the whole list.
    for (int i = 0; i < m_urls.size(); ++i)
        addPictureItem(i, m_ids.at(i), m_urls.at(i));
}

void SymptomDescWin::addPictureItem(int index, const QString& pid, const QString& url)
{
    // The first thumbnail makes the copy and the later ones share it, so addresses added to m_urls
    // afterwards would not reach them.
    if (!m_sharedUrls)
        m_sharedUrls = std::make_shared<QStringList>(m_urls);
    // An id that is not a number becomes 0. Picture 3 sits at x 300, with a gap of 5 between
    // neighbours.
    new QuestionPictureItem(mPictureList, pid.toUInt(), url, m_sharedUrls,
                            {index * THUMB_STEP, 0, THUMB_SIZE, THUMB_SIZE});
}

void SymptomDescWin::onRemoved()
{
    // The pointers are null when an easing is already gone.
    if (m_stripEasing)
        m_stripEasing->Dispose();
    if (m_textEasing)
        m_textEasing->Dispose();
    SubScreenWin::onRemoved();
}

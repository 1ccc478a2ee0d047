/*
 * Shows one question with its pictures and answers, and posts a new answer to it. The constructor
 * builds the fixed nodes empty and then asks the server; the reply runs through fillTexts,
 * fillPictures and fillAnswers in that order, because each places its part below what the one
 * before laid out. A typed answer goes from sendAnswer through the resend check to postAnswer, and
 * success ends in answered, which puts a fresh window in place of this one. m_sending holds off a
 * second send while one is running.
 */
#include "QuestionContentWin.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/ServerText.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "main/item/QuestionPictureItem.h"
#include "static/CommonInfoBall.h"
#include "static/EasingAction.h"
#include "static/EasingX.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
#include "static/input/EntryLimit.h"
#include "static/input/TapTest.h"
#include "static/net/ConsultEndpoints.h"
#include "static/net/TextFieldLimits.h"
#include "static/net/WriteRequest.h"
#include "static/theme/Theme.h"
#include "static/widgets/BackButton.h"
#include "static/widgets/TextButton.h"
#include "text/SoftKeyboard.h"
#include "win/secondWin/dialog/DialogItemA.h"
#include "win/secondWin/dialog/DialogItemB.h"

#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace {

constexpr double CARD_X = 20;
constexpr double CARD_WIDTH = GlobalConstant::MAIN_WIDTH - 2 * CARD_X;
constexpr double TEXT_X = 50;
constexpr double TEXT_WIDTH = GlobalConstant::MAIN_WIDTH - 2 * TEXT_X;
constexpr double DATE_Y = QuestionContentWin::CARD_Y + 26;
constexpr double CONTENT_Y = QuestionContentWin::CARD_Y + 80;
constexpr double PILL_PADDING = 14;
constexpr double FIELD_Y = 18;
// 110 - 2 * 18 = 74, which centres the field in the panel; half of it, 37, is the field's corner
// radius.
constexpr double FIELD_HEIGHT = QuestionContentWin::PANEL_HEIGHT - 2 * FIELD_Y;
constexpr double SEND_WIDTH = 108;
// The three gaps of 24 lie left of the field, between field and button, and right of the button.
// buildAnswerPanel places both by the same 24, so the numbers must change together.
constexpr double FIELD_WIDTH = GlobalConstant::MAIN_WIDTH - 3 * 24 - SEND_WIDTH;
constexpr double FIELD_PADDING = 24;

Label* serverLabel(double fontSize, const QColor& color, ServerText::Kind kind, Node* parent)
{
    auto* label = new Label(QString(), fontSize, color, parent);
    label->setServerKind(kind);
    return label;
}

} // namespace

QuestionContentWin::QuestionContentWin(Node* m, uint itemid)
    : myItemID(itemid), myPictureURLArr(std::make_shared<QStringList>()), m_layer(m),
      m_keyboard(SoftKeyboard::instance())
{
    // Rounded up so that a fractional screen height leaves no uncovered strip at the bottom.
    mQuestionContentBackground = new Rect(GlobalConstant::MAIN_WIDTH, std::ceil(screenHeight()), Theme::Page, this);
    mQuestionContentBackground->swallowTouches();
    buildContent();
    buildHeader();
    buildAnswerPanel();
    placeAnswerPanel();
    // The signal tells only of later changes, so the panel is also placed once directly, for a
    // keyboard that is already open.
    connect(m_keyboard, &SoftKeyboard::heightChanged, lifetime().object(), [this] { placeAnswerPanel(); });
    m_easing = new EasingAction(mQuestionContent, mContentMask);
    if (m)
        m->addChild(this);
    setPos(0, 0);
    GlobalConstant::myQuestionContentWin = this;
    // Asked last, so that the reply finds the nodes the fill methods write to.
    getQuestionContentInfo();
}

// The stage height in design units: 1920 pixels at a scale of 1.5 give 1280.
double QuestionContentWin::screenHeight()
{
    return GlobalConstant::myStageHeight / GlobalConstant::myScale;
}

void QuestionContentWin::buildHeader()
{
    mQuestionContentHeader = new Rect(GlobalConstant::MAIN_WIDTH, HEADER_HEIGHT, Theme::Brand, this);
    auto* caption = new Label(QStringLiteral("问题详情"), Theme::FontTitle, Theme::TextOnBrand, mQuestionContentHeader);
    caption->setPos((GlobalConstant::MAIN_WIDTH - caption->textWidth()) / 2,
                    (HEADER_HEIGHT - caption->textHeight()) / 2);
    mBack = BackButton::make(mQuestionContentHeader, HEADER_HEIGHT, [this] { Dispose(); });
}

void QuestionContentWin::buildContent()
{
    mQuestionContent = new Node(this);
    // Has no height until a reply is laid out; initQuestionContent then stretches it over the
    // content.
    bnChosen = new TouchArea(GlobalConstant::MAIN_WIDTH, 0, mQuestionContent);
    txtTitle = serverLabel(Theme::FontTitle - 2, Theme::Text, ServerText::Kind::Field, mQuestionContent);
    txtTitle->setBold(true);
    txtTitle->setElideWidth(GlobalConstant::MAIN_WIDTH - 2 * Theme::Margin);
    txtTitle->setX(Theme::Margin);
    buildCard();
    // The part of the screen the content shows through: at 1280 units high it is 1280 - 96 - 110 =
    // 1074, starting under the header. placeAnswerPanel moves only the panel and leaves this size
    // alone.
    mContentMask =
        new Rect(GlobalConstant::MAIN_WIDTH, screenHeight() - HEADER_HEIGHT - PANEL_HEIGHT, Qt::transparent, this);
    mContentMask->setY(HEADER_HEIGHT);
}

void QuestionContentWin::buildCard()
{
    // The height stays 0 until fillPictures knows where the text or the strip ends.
    mQuestionCardBackground = new Rect(CARD_WIDTH, 0, Theme::Card, mQuestionContent);
    mQuestionCardBackground->setRadius(Theme::Radius);
    mQuestionCardBackground->setPos(CARD_X, CARD_Y);
    txtDateTime = serverLabel(Theme::FontSmall, Theme::TextMuted, ServerText::Kind::Field, mQuestionContent);
    txtDateTime->setPos(TEXT_X, DATE_Y);
    // Made before txtTab so that it lies behind the tab's name, and hidden until fillTexts has a
    // name to put in it.
    m_tabPill = new Rect(0, 0, Theme::BrandLight, mQuestionContent);
    m_tabPill->setVisible(false);
    txtTab = serverLabel(Theme::FontSmall, Theme::Brand, ServerText::Kind::Field, mQuestionContent);
    txtTab->setY(DATE_Y);
    txtContent = serverLabel(Theme::FontBody, Theme::Text, ServerText::Kind::Notice, mQuestionContent);
    txtContent->setWrapWidth(TEXT_WIDTH);
    txtContent->setLineSpacing(8);
    txtContent->setPos(TEXT_X, CONTENT_Y);

    mPictureList = new Node(mQuestionContent);
    mPictureList->setX(TEXT_X);
    mContainer = new Node(mPictureList);
    mMask = new Rect(TEXT_WIDTH, STRIP_HEIGHT, Qt::transparent, mPictureList);
    mPictureList->setAlpha(0);
    mPictureList->setVisible(false);
}

void QuestionContentWin::buildAnswerPanel()
{
    mQuestionCotentAnswer = new Node(this);
    auto* panel = new Rect(GlobalConstant::MAIN_WIDTH, PANEL_HEIGHT, Theme::Card, mQuestionCotentAnswer);
    panel->swallowTouches();
    new Rect(GlobalConstant::MAIN_WIDTH, 1, Theme::Line, mQuestionCotentAnswer);
    auto* field = new Rect(FIELD_WIDTH, FIELD_HEIGHT, Theme::Page, mQuestionCotentAnswer);
    field->setRadius(FIELD_HEIGHT / 2);
    field->setPos(24, FIELD_Y);
    // The whole rounded field gives the keys to the input, not only its line.
    auto* fieldArea = new TouchArea(FIELD_WIDTH, FIELD_HEIGHT, field);
    txtAnswer = new TextEntry(TextEntry::Lines::Single, FIELD_WIDTH - 2 * FIELD_PADDING, Theme::FontBody,
                              mQuestionCotentAnswer);
    txtAnswer->focusOnPressOf(fieldArea);
    txtAnswer->setPos(field->x() + FIELD_PADDING, FIELD_Y + (FIELD_HEIGHT - txtAnswer->height()) / 2);
    EntryLimit::cap(txtAnswer, TextFieldLimits::ANSWER);
    txtAnswer->setText(QString());
    txtAnswer2 = new Label(PLACEHOLDER, Theme::FontBody, Theme::TextMuted, mQuestionCotentAnswer);
    txtAnswer2->setPos(txtAnswer->x(), FIELD_Y + (FIELD_HEIGHT - txtAnswer2->textHeight()) / 2);
    // The placeholder is a label of its own over the input, so it has to be emptied as soon as
    // there is text and put back when the box is empty again.
    connect(txtAnswer, &TextEntry::textChanged, lifetime().object(),
            [this](const QString& text) { txtAnswer2->setText(text.isEmpty() ? PLACEHOLDER : QString()); });
    // Enter sends as the button does.
    connect(txtAnswer, &TextEntry::submitted, lifetime().object(), [this] { sendAnswer(); });
    // The box keeps the answer being written, without a question on leaving.
    auto* draft = new Draft(this, QStringLiteral("answer/%1").arg(myItemID), Draft::Leave::Keep);
    // Bound after the textChanged connection, so that any kept text put into the box also clears
    // the placeholder.
    draft->bind(QStringLiteral("text"), txtAnswer);

    mQuestionAnswerSubmit = TextButton::make(
        mQuestionCotentAnswer, QStringLiteral("发送"),
        {SEND_WIDTH, FIELD_HEIGHT, Theme::Brand, Theme::TextOnBrand, Theme::FontBody, FIELD_HEIGHT / 2},
        [this] { sendAnswer(); });
    mQuestionAnswerSubmit->setPos(GlobalConstant::MAIN_WIDTH - 24 - SEND_WIDTH, FIELD_Y);
}

void QuestionContentWin::placeAnswerPanel()
{
    // The keyboard's height is in window pixels, the panel's place in design units.
    const int kb = m_keyboard ? m_keyboard->heightPx() : 0;
    // With 1280 units, a scale of 1.5 and a keyboard of 600 pixels, the panel goes to 1280 - 400 -
    // 110 = 770; with the keyboard closed, to 1170.
    mQuestionCotentAnswer->setY(screenHeight() - kb / GlobalConstant::myScale - PANEL_HEIGHT);
}

void QuestionContentWin::getQuestionContentInfo()
{
    ConsultEndpoints::questionDetails(myItemID, lifetime(), [this](const ConsultReplies::QuestionDetails& question) {
        initQuestionContent(question);
    });
}

void QuestionContentWin::initQuestionContent(const ConsultReplies::QuestionDetails& question)
{
    fillTexts(question);
    fillPictures(question.pictures);
    fillAnswers(question.answers);
    // The area is itself a child of the content, so its old height would count in the bounds
    // measured next. If the content ends at 900 the area becomes 920; without this reset a second
    // fill would measure 920 and make it 940.
    bnChosen->setSize(GlobalConstant::MAIN_WIDTH, 0);
    bnChosen->setSize(GlobalConstant::MAIN_WIDTH, mQuestionContent->localBounds().bottom() + 20);
    // Puts the top of the content at the top of the mask, so each fill starts unscrolled.
    mQuestionContent->setY(mContentMask->y());
}

void QuestionContentWin::fillTexts(const ConsultReplies::QuestionDetails& question)
{
    txtTitle->setText(question.title);
    txtDateTime->setText(question.datetime);
    txtTab->setText(question.tabname);
    txtContent->setText(question.content);

    const double titleHeight = txtTitle->textHeight() + 4;
    // A text 31 high counts as 35 with the extra 4: (56 - 35) / 2 = 10.5 is rounded up to 11, and
    // the band's start at 17 puts the title at 28.
    txtTitle->setY(std::ceil((TITLE_BAND_HEIGHT - titleHeight) / 2) + TITLE_BAND_Y);

    // The tab sits in a pill at the card's right edge, on the date's line.
    const double maxTabWidth = TEXT_WIDTH / 2;
    // A short name gets its own width as the limit and a long one is cut at half the text column.
    // The x below is counted back from the column's right edge, so it needs this width first.
    txtTab->setElideWidth(std::min(txtTab->textWidth(), maxTabWidth));
    txtTab->setX(TEXT_X + TEXT_WIDTH - txtTab->width());
    m_tabPill->setVisible(!txtTab->text().isEmpty());
    // A name of 60 by 20 gets a pill of 88 by 34, moved 14 left and 7 up, which leaves the name
    // centred in it.
    m_tabPill->setSize(txtTab->width() + 2 * PILL_PADDING, txtTab->textHeight() + PILL_PADDING);
    m_tabPill->setRadius(m_tabPill->rectHeight() / 2);
    m_tabPill->setPos(txtTab->x() - PILL_PADDING, DATE_Y - PILL_PADDING / 2);
    // Must follow the sizing of the pill, since the date gets what the pill leaves of the line.
    txtDateTime->setElideWidth(TEXT_WIDTH - m_tabPill->rectWidth() - Theme::Margin);

    const double textHeight = txtContent->textHeight() + 20;
    // Set even when there are no pictures, because fillPictures then takes this y as the card's
    // bottom.
    mPictureList->setY(txtContent->y() + textHeight);
}

// A reply without a picture list keeps the pictures already shown, while an empty list removes
// them.
void QuestionContentWin::fillPictures(const std::optional<QList<ConsultReplies::QuestionPicture>>& pictures)
{
    if (pictures) {
        // Emptied in place rather than replaced, because the thumbnails share this same list.
        myPictureURLArr->clear();
        myPictureIDArr.clear();
        mContainer->removeChildren();
        for (const ConsultReplies::QuestionPicture& picture : *pictures) {
            myPictureURLArr->append(picture.url);
            myPictureIDArr.append(picture.id);
        }
        // Every thumbnail comes once the whole list is in: each opens the viewer on all of them.
        for (int i = 0; i < myPictureURLArr->size(); ++i)
            new QuestionPictureItem(mContainer, myPictureIDArr.at(i).toUInt(), myPictureURLArr->at(i), myPictureURLArr,
                                    {i * QuestionPictureItem::STRIP_STEP, 0, THUMB_SIZE, THUMB_SIZE});
        // Made with the first list and kept for later ones: refilling changes only the container's
        // children, not the container or the mask.
        if (!m_stripEasing)
            m_stripEasing = new EasingX(mContainer, mMask, mMask->x());
    }
    // This part runs without a new list too, since a new text may have moved the strip and the
    // card has to follow it.
    const bool shown = !myPictureURLArr->isEmpty();
    mPictureList->setVisible(shown);
    mPictureList->setAlpha(shown ? 1 : 0);
    const double stripY = mPictureList->y();
    // With the strip at 300 the card is 300 + 100 - 90 = 310 high with pictures and 300 - 90 = 210
    // without.
    mQuestionCardBackground->setSize(CARD_WIDTH, shown ? stripY + mMask->rectHeight() - CARD_Y : stripY - CARD_Y);
}

void QuestionContentWin::fillAnswers(const std::optional<QList<ConsultReplies::Answer>>& answers)
{
    // No list in the reply leaves the bubbles as they are; an empty list goes on and clears them.
    if (!answers)
        return;
    for (DialogItem* bubble : std::as_const(m_answers))
        bubble->Dispose();
    // The pointers go together with the disposed bubbles, because answerLook reads through this
    // list.
    m_answers.clear();
    // Reads the card's height, so fillPictures must have run for the same reply.
    double y = mQuestionCardBackground->y() + mQuestionCardBackground->rectHeight() + ANSWERS_GAP;
    for (const ConsultReplies::Answer& answer : *answers) {
        DialogItem* bubble = nullptr;
        // The class of the bubble records who wrote the answer; answerLook counts the doctor's
        // answers by it.
        if (answer.byDoctor)
            bubble = new DialogItemA(answer.aid, answer.name, answer.photo, answer.text, answer.datetime,
                                     DialogItem::TEXT, mQuestionContent);
        else
            bubble = new DialogItemB(answer.aid, answer.name, answer.photo, answer.text, answer.datetime,
                                     DialogItem::TEXT, mQuestionContent);
        bubble->setPosition(0, y);
        // Bubbles are stacked without a gap: one at 400 that is 120 high puts the next at 520.
        y += bubble->height();
        m_answers.append(bubble);
    }
}

void QuestionContentWin::sendAnswer()
{
    const QString answer = txtAnswer->text();
    if (answer.isEmpty()) {
        CommonInfoBall::show(EMPTY_ANSWER);
        return;
    }
    // Disabling the button is not enough, as Enter in the box comes here as well.
    if (m_sending)
        return;
    m_sending = true;
    setSubmitUsable(false);
    // Undoes both steps above; if either were left in place, the next attempt would be blocked.
    const auto freeSubmit = [this] {
        m_sending = false;
        setSubmitUsable(true);
    };
    // answerLook counts the shown answers right here, before anything is posted, so the count does
    // not include the answer being sent.
    m_resend.send(
        answer, lifetime(), answerLook(answer), [this, answer] { postAnswer(answer); }, [this] { answered(); },
        freeSubmit);
}

// Tells an answer that reached the server from an equal one given earlier by comparing counts. If
// the window shows the text once and the server holds it twice, it has arrived; if the server
// holds it once, it has not.
ResendCheck::Look QuestionContentWin::answerLook(const QString& answer) const
{
    const auto shown = std::count_if(m_answers.cbegin(), m_answers.cend(), [&answer](const DialogItem* bubble) {
        return qobject_cast<const DialogItemA*>(bubble) && bubble->txtContent && bubble->txtContent->text() == answer;
    });
    // Captures copies and not the window, so the look can run later with the text and count of
    // this attempt.
    return [question = myItemID, answer, shown](Lifetime life, const ResendCheck::Found& found,
                                                const std::function<void()>& failed) {
        ConsultEndpoints::questionDetails(
            question, life,
            [answer, shown, found](const ConsultReplies::QuestionDetails& details) {
                // A reply without a list counts as no answers, and 0 is never more than the number
                // shown.
                const QList<ConsultReplies::Answer> answers = details.answers.value_or(QList<ConsultReplies::Answer>());
                found(std::count_if(answers.cbegin(), answers.cend(), [&answer](const ConsultReplies::Answer& a) {
                          return a.byDoctor && a.text == answer;
                      }) > shown);
            },
            failed);
    };
}

// Only the failure path frees the button and m_sending, because success ends in answered, which
// disposes of this window.
void QuestionContentWin::postAnswer(const QString& answer)
{
    WriteRequest::send(
        [question = myItemID, answer](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            ConsultEndpoints::answerQuestion(question, answer, context, std::move(ok), std::move(fail));
        },
        {.savedToast = ANSWER_SENT, .reloadShown = Draft::sendingFrom(this)},
        {.lifetime = lifetime(),
         .saved = [this] { answered(); },
         .failed =
             [this, answer] {
                 // The answer stays as typed, ready to be sent again.
                 m_sending = false;
                 setSubmitUsable(true);
                 m_resend.failed(answer);
             }});
}

void QuestionContentWin::answered()
{
    // Layer and id are copied first, so that nothing is read from this window once Dispose has
    // removed it.
    const QPointer<Node> layer = m_layer;
    const uint question = myItemID;
    // The new window binds a draft under the same question id, so the sent text must be gone
    // before that window is built.
    Draft::discardOf(this);
    // The old window goes before the new one registers: one question window at a time.
    Dispose();
    // The layer may have been released while the request ran; then no new window is opened.
    if (layer && !layer->isReleased())
        new QuestionContentWin(layer, question);
}

void QuestionContentWin::setSubmitUsable(bool usable)
{
    TextButton::setEnabled(mQuestionAnswerSubmit, usable);
}

void QuestionContentWin::Dispose()
{
    Hide();
    removeFromParent();
}

void QuestionContentWin::onRemoved()
{
    // Both pointers may be null here: the strip's easing exists only once a picture list has
    // arrived.
    if (m_easing)
        m_easing->Dispose();
    if (m_stripEasing)
        m_stripEasing->Dispose();
    txtAnswer->setText(QString());
    // Drops the handlers, which capture this window, so that a late press cannot start another
    // send or a second Dispose.
    for (TouchArea* button : {mBack, mQuestionAnswerSubmit}) {
        button->onPress = {};
        button->setActive(false);
    }
    // Needed for a removal that does not come through Dispose.
    Hide();
}

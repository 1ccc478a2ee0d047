#pragma once

#include "display/Node.h"
#include "main/item/PictureUrls.h"
#include "static/net/ConsultReplies.h"
#include "static/net/ResendCheck.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class DialogItem;
class EasingAction;
class EasingX;
class Label;
class Rect;
class SoftKeyboard;
class TextEntry;
class TouchArea;

// One question of the public square in full: title, date, tab, text and
// pictures on a card, every answer under it as a bubble, and an answer box
// held at the bottom of the screen, right on the soft keyboard when it is
// open. Sending an answer closes the window and opens a fresh one on the same
// question, which shows the answer. Registered in myQuestionContentWin.
class QuestionContentWin : public Node {
    Q_OBJECT
public:
    static constexpr double HEADER_HEIGHT = 96;
    static constexpr double PANEL_HEIGHT = 110;
    // The title is centred in a band of this height starting at TITLE_BAND_Y.
    static constexpr double TITLE_BAND_Y = 17;
    static constexpr double TITLE_BAND_HEIGHT = 56;
    // The card starts here in the content; its height runs from the strip's
    // bottom (or top, without pictures) up to this line.
    static constexpr double CARD_Y = 90;
    static constexpr double THUMB_SIZE = 80;
    static constexpr double STRIP_HEIGHT = THUMB_SIZE + 20;
    static constexpr double ANSWERS_GAP = 10;
    static inline const QString PLACEHOLDER = QStringLiteral("请输入你的回复");
    static inline const QString EMPTY_ANSWER = QStringLiteral("不能发送空文本");
    static inline const QString ANSWER_SENT = QStringLiteral("发送成功");

    // Builds the window in layer `m` (which takes ownership) at (0, 0) at
    // once, registers it and asks for question `itemid`.
    QuestionContentWin(Node* m, uint itemid);

    // Asks for the question, with the loading overlay; a failure leaves the window as it is.
    void getQuestionContentInfo();
    // Fills the card, the strip and the answers from a question_details reply.
    void initQuestionContent(const ConsultReplies::QuestionDetails& question);
    // Sends the typed answer as typed; an empty box is refused with a toast.
    void sendAnswer();
    // Hides the window and removes it from its layer at once.
    void Dispose() override;
    void Show() { setAlpha(1); }
    void Hide() { setAlpha(0); }
    [[nodiscard]] bool isShow() const { return alpha() > 0; }

    [[nodiscard]] uint itemId() const { return myItemID; }
    [[nodiscard]] const QList<DialogItem*>& answers() const { return m_answers; }

    uint myItemID;
    PictureUrls myPictureURLArr; // shared with the thumbnails and the viewer
    QStringList myPictureIDArr;

    Rect* mQuestionContentHeader = nullptr;
    TouchArea* mBack = nullptr;
    Rect* mQuestionContentBackground = nullptr;
    Rect* mContentMask = nullptr;
    Node* mQuestionContent = nullptr;
    TouchArea* bnChosen = nullptr;
    Rect* mQuestionCardBackground = nullptr;
    Label* txtTitle = nullptr;
    Label* txtDateTime = nullptr;
    Label* txtTab = nullptr;
    Label* txtContent = nullptr;
    Node* mPictureList = nullptr;
    Node* mContainer = nullptr;
    Rect* mMask = nullptr;
    Node* mQuestionCotentAnswer = nullptr;
    TextEntry* txtAnswer = nullptr;
    Label* txtAnswer2 = nullptr;
    TouchArea* mQuestionAnswerSubmit = nullptr;

protected:
    void onRemoved() override;

private:
    void buildHeader();
    void buildContent();
    void buildCard();
    void buildAnswerPanel();
    void fillTexts(const ConsultReplies::QuestionDetails& question);
    void fillPictures(const std::optional<QList<ConsultReplies::QuestionPicture>>& pictures);
    void fillAnswers(const std::optional<QList<ConsultReplies::Answer>>& answers);
    void postAnswer(const QString& answer);
    // Finds whether the question holds `answer` from the doctor more often than this window shows it.
    [[nodiscard]] ResendCheck::Look answerLook(const QString& answer) const;
    // Opens the question again with the new answer in place of this window.
    void answered();
    // Holds the answer panel at the bottom of the screen, or right on the keyboard.
    void placeAnswerPanel();
    void setSubmitUsable(bool usable);
    [[nodiscard]] static double screenHeight();

    QPointer<Node> m_layer;
    QPointer<SoftKeyboard> m_keyboard;
    QPointer<EasingAction> m_easing;
    QPointer<EasingX> m_stripEasing;
    Rect* m_tabPill = nullptr;
    QList<DialogItem*> m_answers;
    bool m_sending = false;
    ResendCheck m_resend;
};

#pragma once

#include "static/widgets/LazyRow.h"

class Label;
class TouchArea;

// A question of a tab's list: its title and date; a tap opens the question
// with its answer box in the third layer.
class QuestionContentCell : public LazyRow {
    Q_OBJECT
public:
    static constexpr double HEIGHT = 124;
    static constexpr qint64 NO_QUESTION = -1;

    // `questionId` NO_QUESTION: the reply gave no usable id; the row opens nothing.
    QuestionContentCell(qint64 questionId, const QString& questionTitle, const QString& dateTime,
                        Node* parent = nullptr);

    [[nodiscard]] qint64 questionId() const { return m_questionId; }

    // Made when the row is built (null before).
    Label* conTxt = nullptr;
    Label* timeTxt = nullptr;
    TouchArea* mAlpha = nullptr;

protected:
    void build() override;

private:
    // Opens the question at once, without a transition, unless one is open already.
    void openQuestion();

    qint64 m_questionId;
    QString m_title;
    QString m_dateTime;
};

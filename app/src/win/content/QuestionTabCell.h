#pragma once

#include "static/widgets/LazyRow.h"

#include <functional>

class Label;
class TouchArea;

// A tab of the question square; a tap opens the tab's question list.
class QuestionTabCell : public LazyRow {
    Q_OBJECT
public:
    // As designed; at a larger text scale the row is taller by what its line grows.
    static constexpr double HEIGHT = 96;
    [[nodiscard]] static double scaledHeight();
    static constexpr qint64 NO_TAB = -1;

    // Makes the question list of a tab; empty until that window exists, and
    // a tap then opens nothing.
    static inline std::function<Node*(qint64 tabId)> tabWinFactory;

    // `tabId` NO_TAB: the reply gave no usable id; the row opens nothing.
    QuestionTabCell(const QString& tabName, qint64 tabId, Node* parent = nullptr);

    [[nodiscard]] qint64 tabId() const { return m_tabId; }

    // Made when the row is built (null before).
    Label* tabNameTxt = nullptr;
    TouchArea* editQuestionBn = nullptr;

protected:
    void build() override;

private:
    // Opens the tab's question list in the second layer; true when it opened.
    bool openTabQuestions();

    QString m_tabName;
    qint64 m_tabId;
};

#pragma once

#include "display/Node.h"
#include "static/net/ConsultReplies.h"

#include <QPointer>
#include <QSet>

class EasingAction;
class ListContent;
class Rect;

// The questions of one tab of the question square, 20 a page: the next page
// comes when the list is pulled past its bottom, until a page comes back
// empty. One page is asked for at a time; a question already listed is not
// listed twice. A tap on a row opens the question.
class EditTabWin : public Node {
    Q_OBJECT
public:
    // The list's visible area is the screen's height less this, in design units.
    static constexpr double MASK_SHORTFALL = 100;

    // Adds itself to the second layer and asks for page 1 of tab `tabId`.
    explicit EditTabWin(qint64 tabId);

    // Asks for page curPage, without the overlay. Does nothing once a page
    // came back empty or while a page is on its way.
    void getQuestionList();

    [[nodiscard]] bool isLoading() const { return m_loading; }

    qint64 myTabId;
    unsigned curPage = 1;
    bool isEnd = false;
    ListContent* mContent = nullptr;
    Rect* mQuestionListMask = nullptr;

protected:
    void onRemoved() override;

private:
    void addPage(const ConsultReplies::QuestionPage& page);

    QPointer<EasingAction> m_easing;
    QSet<qint64> m_listed;
    double m_nextY = 0;
    bool m_loading = false;
};

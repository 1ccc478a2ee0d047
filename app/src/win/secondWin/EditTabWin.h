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
// listed twice. A tap on a row opens the question. When the live channel says
// the tab changed, page 1 is asked for again and replaces the rows.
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
    // Asks for page 1 again; its rows replace the list's once they come. While
    // a page is on its way, asks once it is there.
    void reload();

    [[nodiscard]] bool isLoading() const { return m_loading; }

    qint64 myTabId;
    unsigned curPage = 1;
    bool isEnd = false;
    ListContent* mContent = nullptr;
    Rect* mQuestionListMask = nullptr;

protected:
    void onRemoved() override;

private:
    void followLiveEvents();
    void addPage(const ConsultReplies::QuestionPage& page);
    void clearRows();
    // Ends the page on its way; a reload asked for meanwhile goes now.
    void loadingDone();

    QPointer<EasingAction> m_easing;
    QSet<qint64> m_listed;
    double m_nextY = 0;
    bool m_loading = false;
    bool m_reloadWanted = false;
};

#pragma once

#include "display/Node.h"
#include "static/net/ConsultReplies.h"
#include "static/widgets/ListLoader.h"

#include <QSet>
#include <QStringList>

class ListContent;
class Rect;

// The questions of one tab of the question square, 20 a page: the next page
// comes when the list is pulled past its bottom, until a page comes back
// empty. One page is asked for at a time; a question already listed is not
// listed twice. A tap on a row opens the question. Page 1 goes through a
// ListLoader: a failed first page leaves the retry prompt, and a pull past
// the top starts the list over from page 1, the rows kept until it comes.
// When the live channel says the tab changed, page 1 is asked for again.
class EditTabWin : public Node {
    Q_OBJECT
public:
    // The list's visible area is the screen's height less this, in design units.
    static constexpr double MASK_SHORTFALL = 100;

    // Adds itself to the second layer and asks for page 1 of tab `tabId`.
    explicit EditTabWin(qint64 tabId);

    // Asks for page curPage, without the overlay (page 1 until it has shown).
    // Does nothing once a page came back empty or while a page is on its way.
    void getQuestionList();
    // Asks for page 1 again; the rows shown stay until it comes and replaces them.
    void reload();
    [[nodiscard]] ListLoader* loader() const { return m_loader; }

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
    void askFirstPage(Lifetime context, const ListLoader::Shown& shown, const ListLoader::Failed& failed);
    // Forgets every page shown: rows, ids and the page count.
    void startOver();
    void addPage(const ConsultReplies::QuestionPage& page);

    ListLoader* m_loader;
    QSet<qint64> m_listed;
    QStringList m_rowKeys;     // the listed rows' ids, in order
    unsigned m_generation = 0; // counts the starts over
    double m_nextY = 0;
    bool m_loading = false;
};

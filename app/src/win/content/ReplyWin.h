#pragma once

#include "PageWin.h"

#include <QPointer>

class ContentWin;
class PersonalConsultingList;
class QuestionTabList;
class ReplayBg;
class ReplayTopBar;

// The consultation tab (page 1): the top bar over two lists side by side, the
// patients who wrote and the question square's tabs, one shown at a time.
class ReplyWin : public PageWin {
    Q_OBJECT
public:
    static constexpr int PATIENT_LIST = 0, TAB_LIST = 1;
    static constexpr qint64 SWITCH_MS = 200;
    // The background starts this far up under the bar.
    static constexpr double BG_OVERLAP = 10;

    // Registers itself in GlobalConstant::myReplyWin, goes into `content` and
    // shows list `curLoadItemId`; both lists load at once.
    explicit ReplyWin(ContentWin* content, int curLoadItemId = PATIENT_LIST);

    // Shows list `id` (PATIENT_LIST or TAB_LIST) with the switching slide; other ids change nothing.
    void initReplyWin(int id);
    void setPerConsultingList();
    void setQuestionTabList();
    // The home page's shortcut: highlight frame `marker`, list `list`.
    void selectSubList(int marker, int list) override;
    void reloadLists() override;

    // initReplyWin of GlobalConstant::myReplyWin; nothing while there is none.
    static void showList(int id);

    ReplayTopBar* replayTopBar = nullptr;
    ReplayBg* replayBg = nullptr;
    int myLoadItemId = PATIENT_LIST;
    unsigned lastItemId = PATIENT_LIST;

    [[nodiscard]] PersonalConsultingList* perConsultingList() const;
    [[nodiscard]] QuestionTabList* questionTabList() const;

protected:
    void onRemoved() override;

private:
    static void slideOut(Node* list, double toX);
    static void slideIn(Node* list);

    QPointer<PersonalConsultingList> m_perList;
    QPointer<QuestionTabList> m_tabList;
};

#pragma once

#include "ConsultSubList.h"
#include "static/net/ConsultReplies.h"

// The tabs of the question square, asked for when the tab is made and again
// on a reload. A swipe with the finger moving right shows the patient list.
// An empty reply leaves the list blank.
class QuestionTabList : public ConsultSubList {
    Q_OBJECT
public:
    // Registers itself in GlobalConstant::myQuestionTabList when it has a
    // parent and loads at once.
    explicit QuestionTabList(double maskHeight, Node* parent = nullptr);

    // The tab list, from the kept reply once it has come.
    void getTabListFromNet();

protected:
    void request(Lifetime context, Overlay overlay, ListLoader::Shown shown, ListLoader::Failed failed) override;
    [[nodiscard]] QStringList rowKeys() const override;
    void buildRows() override;
    void onRemoved() override;

private:
    std::optional<ConsultReplies::TabList> m_reply;
};

#pragma once

#include "ConsultSubList.h"
#include "static/net/ConsultReplies.h"

// The patients who left messages for the doctor, asked for when the tab is
// made and again on a reload, a patient's message or a resync of the live
// channel. A swipe with the finger moving left shows the question-tab list.
class PersonalConsultingList : public ConsultSubList {
    Q_OBJECT
public:
    static inline const QString NO_DATA = QStringLiteral("没有医生留言咨询数据");

    // Registers itself in GlobalConstant::myPersonalConsultingList when it has
    // a parent and loads at once.
    explicit PersonalConsultingList(double maskHeight, Node* parent = nullptr);

    // The patient list, from advisoryObj once it has come.
    void getAdvisoryDataListFromNet();
    // The reply of doctor_message.php; nullopt until it came.
    [[nodiscard]] const std::optional<ConsultReplies::PatientList>& advisoryObj() const { return m_reply; }

protected:
    void request(Lifetime context, Overlay overlay, ListLoader::Shown shown, ListLoader::Failed failed) override;
    [[nodiscard]] QStringList rowKeys() const override;
    void buildRows() override;
    void onRemoved() override;

private:
    std::optional<ConsultReplies::PatientList> m_reply;
};

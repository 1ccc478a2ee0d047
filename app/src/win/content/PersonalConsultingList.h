#pragma once

#include "ConsultSubList.h"

// The patients who left messages for the doctor, asked for once. A swipe with
// the finger moving left shows the question-tab list.
class PersonalConsultingList : public ConsultSubList {
    Q_OBJECT
public:
    static inline const QString NO_DATA = QStringLiteral("没有医生留言咨询数据");

    // Registers itself in GlobalConstant::myPersonalConsultingList when it has
    // a parent and loads at once.
    explicit PersonalConsultingList(double maskHeight, Node* parent = nullptr);

    // The patient list, from advisoryObj once it has come.
    void getAdvisoryDataListFromNet();
    // The decoded reply of doctor_message.php; empty until it came.
    [[nodiscard]] const QJsonObject& advisoryObj() const { return storedReply(); }

protected:
    void buildRows() override;
    void onRemoved() override;
};

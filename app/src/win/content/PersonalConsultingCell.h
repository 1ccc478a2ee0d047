#pragma once

#include "static/widgets/LazyRow.h"

#include <functional>

class Label;
class Picture;
class Rect;
class TouchArea;

// A patient who left messages: name, the dates of the last and next booking,
// the photo and a red dot while messages are unread. A tap opens the patient
// dialog; the dot goes with the tap that opens it.
class PersonalConsultingCell : public LazyRow {
    Q_OBJECT
public:
    // As designed; at a larger text scale the row is taller by what its two lines grow.
    static constexpr double HEIGHT = 110;
    [[nodiscard]] static double scaledHeight();
    static constexpr double PHOTO_X = 2, PHOTO_Y = 8, PHOTO_SIZE = 86;
    static constexpr double TEXT_X = 116;
    static constexpr double DOT_SIZE = 18;

    // Makes the patient dialog for a patient's uid; empty until that window
    // exists, and a tap then opens nothing.
    static inline std::function<Node*(const QString& uid)> dialogFactory;

    PersonalConsultingCell(const QString& uid, const QString& userName, const QString& userPhoto,
                           const QString& lasttime, const QString& nexttime, bool isNew, Node* parent = nullptr);

    // "上次预约：" and the last booking's date, a blank, "下次预约：" and the
    // next booking's date; a date is the part before its first blank and an
    // empty one leaves its label out.
    [[nodiscard]] static QString messageText(const QString& lasttime, const QString& nexttime);

    [[nodiscard]] QString uid() const { return m_uid; }

    // Made when the row is built (null before).
    Label* userNameTxt = nullptr;
    Label* messageTxt = nullptr;
    Picture* mPhoto = nullptr;
    Rect* promptRedDot = nullptr;
    TouchArea* clickBn = nullptr;

protected:
    void build() override;

private:
    // Opens the patient dialog in the second layer; true when it opened.
    bool openPatientDialog();
    void tapped();

    QString m_uid, m_userName, m_userPhoto, m_lasttime, m_nexttime;
    bool m_isNew;
};

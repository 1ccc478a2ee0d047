#pragma once

#include "display/Node.h"

#include <QColor>
#include <QString>

class Label;
class Picture;
class Rect;

// One answer under a question as a text bubble: a doctor's answer grey on the
// right, anyone else's light blue on the left, the author's photo beside it
// and the caption "name，回复于：datetime" under the text. The row's height
// includes the gap to the next one, so rows stack by their own height.
class AnswerBubble : public Node {
    Q_OBJECT
public:
    enum class Author { Doctor, Other };

    static constexpr double BOX_WIDTH = 570;
    static constexpr double BOX_RADIUS = 10;
    static constexpr double PHOTO_SIZE = 86;
    static constexpr double ROW_GAP = 20;
    static inline const QColor DOCTOR_FILL{0xDD, 0xDD, 0xDD};
    static inline const QColor OTHER_FILL{0xD7, 0xE8, 0xFF};
    static inline const QString CAPTION_JOIN = QStringLiteral("，回复于：");

    // Builds the row in `parent` (which takes ownership). The photo loads
    // only from a web address; an empty or failed one leaves its place blank.
    AnswerBubble(Author author, const QString& aid, const QString& name, const QString& photo, const QString& answer,
                 const QString& datetime, Node* parent = nullptr);

    [[nodiscard]] Author author() const { return m_author; }
    [[nodiscard]] QString aid() const { return m_aid; }
    void setPosition(double px, double py) { setPos(px, py); }
    // Hides the row and removes it from its parent.
    void Dispose() override;

    Node* mPhoto = nullptr;
    Picture* photo = nullptr; // null without a web address
    Label* txtContent = nullptr;
    Label* txtDateTime = nullptr;
    Rect* mContentBg = nullptr;
    Rect* mDialogPoint = nullptr;
    Rect* mDialogBackground = nullptr;

private:
    Author m_author;
    QString m_aid;
};

#pragma once

#include "ColumnDataList.h"
#include "static/widgets/LazyRow.h"

#include <QString>

class Label;
class Picture;
class TouchArea;

// What the rows of the column lists share: the post's title and praise
// count, an edit button that opens the post's editor in the second layer and
// a share button that opens the share panel on the post. The buttons take
// list-row taps (quick and short), so a drag over them opens nothing.
class PostListCell : public LazyRow {
    Q_OBJECT
public:
    static constexpr double HEIGHT = 124;
    static constexpr double BUTTON_WIDTH = 96;
    static constexpr double BUTTON_HEIGHT = 52;

    [[nodiscard]] qint64 postId() const { return m_id; }
    [[nodiscard]] ColumnDataList::Kind kind() const { return m_kind; }

    // Made when the row is built (null before).
    Label* titleTxt = nullptr;
    Label* praiseNum = nullptr;
    TouchArea* editBn = nullptr;
    TouchArea* mShare = nullptr;

protected:
    PostListCell(ColumnDataList::Kind kind, qint64 id, const QString& title, const QString& abstract,
                 const QString& thumb, const QString& sharelink, const QString& qrcode, int praise, Node* parent);

    void build() override;
    // Where the title and the praise count start; rows with a control on the left move them.
    virtual double textX() const;
    // What a row adds to the shared look, once its background is there.
    virtual void buildExtras() {}
    void onRemoved() override;

private:
    TouchArea* addButton(const QString& caption, double x);
    void openEditor() const;
    void share() const;

    ColumnDataList::Kind m_kind;
    qint64 m_id;
    QString m_title, m_abstract, m_thumb, m_sharelink, m_qrcode;
    int m_praise;
};

#pragma once

#include "PostPictureSetup.h"
#include "PostThumbSlot.h"
#include "static/ColumnEndpoints.h"

#include <QJsonObject>

#include <optional>

class PostForm;
class PostPictureStrip;
class TextEntry;

// The form of a blog article, the same in the write window and the editor:
// title, body, jump link, the row of up to nine pictures and the thumbnail.
class BlogFields {
public:
    static inline const QString NO_TITLE = QStringLiteral("请填写文章标题");
    static inline const QString NO_CONTENT = QStringLiteral("请填写文章内容或跳转链接");

    // Adds the rows to `form`; the row's pictures and the thumbnail come and
    // show as their setups say.
    BlogFields(PostForm* form, const PostPictureSetup& pictureSetup, const PostPictureSetup& thumbSetup,
               PostThumbSlot::History history);

    // The article as typed once the title and the body or link are filled;
    // otherwise the first one missing is named in a toast and nullopt returned.
    [[nodiscard]] std::optional<ColumnEndpoints::ArticleFields> checked() const;
    // Puts a loaded article into the form; false when the reply holds none.
    bool fill(const QJsonObject& reply);

    TextEntry* titleTxt;
    TextEntry* contentTxt;
    TextEntry* linkTxt;
    PostPictureStrip* pictures;
    PostThumbSlot* thumb;
};

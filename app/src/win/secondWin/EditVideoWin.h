#pragma once

#include "post/PostEditorWin.h"
#include "post/VideoFields.h"

// Changes or deletes a video post in the second layer: its title, address
// and thumbnail loaded by its id; the chooser opens in the top-most layer,
// the viewer in the third. A save or delete closes it and reloads the video
// list. It sets no registry entry of its own.
class EditVideoWin : public PostEditorWin, public VideoFields {
    Q_OBJECT
public:
    static inline const QString NO_TITLE = QStringLiteral("请填写视频标题");
    static inline const QString NO_LINK = QStringLiteral("请填写视频内容或跳转链接");
    static inline const QString UPLOADED = QStringLiteral("上传图片成功");

    // Builds the editor for post `videoId`, adds it to the second layer and
    // loads the post; the opening row slides it in.
    explicit EditVideoWin(qint64 videoId);

    const qint64 myVideoId;

protected:
    bool fill(const ColumnReplies::PostDetails& post) override { return VideoFields::fill(post); }
    [[nodiscard]] std::optional<ColumnEndpoints::ArticleFields> checkedFields() const override { return checked(); }
};

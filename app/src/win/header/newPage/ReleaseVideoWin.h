#pragma once

#include "PostPublishWin.h"
#include "win/secondWin/post/VideoFields.h"

// Releases a new video post in the top-most layer: a title, the address of
// the video (which lives elsewhere) and a thumbnail uploaded when picked;
// chooser and viewer open in the top-most layer. Saving sends
// add_article.php and reloads the video list; a cancel reloads nothing.
class ReleaseVideoWin : public PostPublishWin, public VideoFields {
    Q_OBJECT
public:
    static inline const QString NO_TITLE = QStringLiteral("请输入标题");
    static inline const QString NO_LINK = QStringLiteral("请输入视频地址");
    static inline const QString UPLOADED = QStringLiteral("上传图片成功");

    ReleaseVideoWin();

protected:
    void save() override;
};

#include "VideoFields.h"

#include "PostFieldLimits.h"
#include "PostForm.h"
#include "PostReply.h"

VideoFields::VideoFields(PostForm* form, const PostPictureSetup& pictures, PostThumbSlot::History history,
                         Toasts toasts)
    : titleTxt(form->addEntry(QStringLiteral("标题"), QStringLiteral("请输入视频标题"), TextEntry::Lines::Single,
                              PostFieldLimits::TITLE)),
      linkTxt(form->addEntry(QStringLiteral("地址"), QStringLiteral("视频的网址，如 https://…"),
                             TextEntry::Lines::Single, PostFieldLimits::LINK)),
      thumb(new PostThumbSlot(pictures, history)), m_toasts(std::move(toasts))
{
    form->addRow(QStringLiteral("缩略图"), thumb);
}

std::optional<ColumnEndpoints::ArticleFields> VideoFields::checked() const
{
    if (!PostForm::allFilled({{titleTxt->text(), m_toasts.noTitle}, {linkTxt->text(), m_toasts.noLink}}))
        return std::nullopt;
    ColumnEndpoints::ArticleFields post;
    post.kind = ColumnEndpoints::PostKind::Video;
    post.title = titleTxt->text();
    post.link = linkTxt->text();
    post.thumb = thumb->thumbId();
    return post;
}

bool VideoFields::fill(const QJsonObject& reply)
{
    const std::optional<QString> title = PostReply::title(reply);
    if (!title)
        return false;
    titleTxt->setText(*title);
    linkTxt->setText(PostReply::text(reply, QStringLiteral("link")));
    thumb->showLoaded(PostReply::thumbId(reply), PostReply::text(reply, QStringLiteral("thumb")));
    return true;
}

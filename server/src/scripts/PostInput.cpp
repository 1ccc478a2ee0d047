/*
 * Reads a post's fields from a call and refuses combinations that its kind does not allow. The
 * kind has to be known first, since it decides which of content, link and pictures must be
 * present. Text rules are checked before the thumbnail and pictures are looked up in the database,
 * so an incomplete post is refused without a query. Each refusal is thrown at the first problem
 * found, and a returned PostInput has passed all the checks.
 */
#include "PostInput.h"
#include "ScriptCall.h"
#include "core/Database.h"
#include "core/PublicUrls.h"
#include "core/Refusal.h"
#include "core/ServerContext.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http"_s || url.scheme() == u"https"_s) && !url.host().isEmpty();
}

} // namespace

int PostInput::kindFrom(qint64 code)
{
    if (code < Blog || code > Video)
        throw Refusal(u"文章类型只能是博客、录音或视频"_s);
    return int(code);
}

void PostInput::requireKindFields(const ScriptCall& call, int kind, Script script)
{
    if (!call.context().strict)
        return;
    const QString scriptName = script == Script::Add ? u"add_article.php"_s : u"modify_article.php"_s;
    const QString kindName = kind == Blog ? u"blog"_s : kind == Sound ? u"sound"_s : u"video"_s;
    // Refuses in both directions: a field that is expected but absent, and one that is present but
    // not expected. Changing a sound post must therefore carry neither `type` nor `thumb`, while
    // changing a video must carry both.
    auto require = [&](const QString& field, bool expected) {
        if (call.has(field) != expected)
            throw Refusal(u"strict: %1 field '%2' for %3 (%4 post)"_s.arg(expected ? u"missing"_s : u"unexpected"_s,
                                                                          field, scriptName, kindName));
    };
    // On an add, `type` is a required field of the contract, so its presence needs no check here.
    if (script == Script::Modify)
        require(u"type"_s, kind == Video);
    require(u"thumb"_s, kind != Sound);
}

// The jpeg condition matters because an upload of another kind by the same doctor must not pass as
// a picture.
void PostInput::requireOwnPicture(const ScriptCall& call, qint64 mediaId, const QString& refusal)
{
    if (!call.db().exists(u"SELECT 1 FROM media WHERE id = ? AND kind = 'jpeg' AND owner_doctor_id = ?"_s,
                          {mediaId, call.doctorId()}))
        throw Refusal(refusal);
}

PostInput PostInput::from(const ScriptCall& call, int kind)
{
    PostInput input;
    input.kind = kind;
    input.title = call.requiredText(u"title"_s, kind == Sound ? u"请输入标题"_s : u"请填写文章标题"_s);
    input.content = call.text(u"content"_s);
    input.link = call.text(u"link"_s).trimmed();
    input.abstract = call.text(u"abstract"_s);
    input.keyword = call.text(u"keyword"_s);
    // An absent thumb and an explicit 0 both mean no thumbnail. The contract admits any integer
    // here, which is why negative values are refused further down.
    input.thumbId = call.has(u"thumb"_s) ? call.integer(u"thumb"_s) : 0;
    input.pictureIds = call.integers(u"picturelist[]"_s);

    if (kind == Blog && input.content.trimmed().isEmpty() && input.link.isEmpty())
        throw Refusal(u"请填写文章内容或跳转链接"_s);
    if (kind == Video && input.link.isEmpty())
        throw Refusal(u"请填写视频地址"_s);
    if (kind == Sound && input.link.isEmpty())
        throw Refusal(u"您还没有录音"_s);
    // This tests the address as the client sent it, so it has to run before the link is rewritten
    // below.
    if (!input.link.isEmpty() && !isWebAddress(input.link))
        throw Refusal(u"链接地址须以 http:// 或 https:// 开头"_s);
    input.link = call.context().urls.relative(input.link);

    if (input.thumbId < 0)
        throw Refusal(u"缩略图无效，请重新上传"_s);
    if (input.thumbId > 0)
        requireOwnPicture(call, input.thumbId, u"缩略图不存在，请重新上传"_s);
    if (kind != Blog && !input.pictureIds.isEmpty())
        throw Refusal(u"只有博客文章可以附带图片"_s);
    // The refusal counts from 1, so a bad entry at index 2 is reported as picture 3.
    for (int i = 0; i < input.pictureIds.size(); ++i)
        requireOwnPicture(call, input.pictureIds[i], u"第 %1 张图片不存在，请重新上传"_s.arg(i + 1));
    return input;
}

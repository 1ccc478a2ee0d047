/*
 * Builds three pages that need no login and no database query. The agreement comes entirely from
 * texts in the code, while contact and download mix fixed texts with values from the settings.
 * Each method joins HtmlPage cards and returns them as one response.
 */
#include "InfoPages.h"
#include "HtmlPage.h"
#include "core/ServerContext.h"
#include "core/Settings.h"
#include "http/IncomingRequest.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct Section {
    QString title;
    QString text;
};

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid. Its order is the order on the page, and the texts are plain because agreement()
// escapes them.
const QList<Section>& agreementSections()
{
    static const QList<Section> sections = {
        {u"一、服务内容"_s, u"Tessara诊所 为注册医生提供视频问诊预约管理、患者咨询回复、健康问答和专栏发布等服务。"
                            u"医生在平台上提供的建议仅作为健康参考，不能替代线下面诊。"_s},
        {u"二、账户与安全"_s,
         u"医生应使用真实身份注册并妥善保管账户名和密码。因账户信息泄露造成的损失由账户持有人承担；"
         u"发现账户被盗用时，请立即修改密码并联系客服。"_s},
        {u"三、患者隐私"_s,
         u"医生因问诊获知的患者信息、症状描述、图片和录音仅可用于本次诊疗，不得复制、公开或转交第三方。"_s},
        {u"四、内容规范"_s,
         u"医生发布的文章、录音和视频应科学、准确，不得含有虚假宣传、广告或违法内容。平台有权删除违规内容。"_s},
        {u"五、协议变更"_s,
         u"平台可根据服务调整修改本协议，修改后的协议在应用内公布后生效。继续使用服务即视为接受修改后的协议。"_s},
    };
    return sections;
}

} // namespace

OutgoingResponse InfoPages::agreement(const ServerContext&, const IncomingRequest&)
{
    QString body;
    for (const Section& section : agreementSections())
        body += HtmlPage::card(HtmlPage::heading(section.title) + HtmlPage::paragraph(section.text));
    return HtmlPage::response(u"用户服务协议"_s, body);
}

OutgoingResponse InfoPages::contact(const ServerContext& context, const IncomingRequest&)
{
    // Phone and mail address come from the settings under these keys; the service hours are fixed
    // here, so changing them means changing the code.
    const QString body =
        HtmlPage::card(HtmlPage::row(u"客服电话"_s, context.settings.value(u"contact_phone"_s)) +
                       HtmlPage::row(u"客服邮箱"_s, context.settings.value(u"contact_email"_s)) +
                       HtmlPage::row(u"服务时间"_s, u"每天 8:00 - 22:00"_s)) +
        HtmlPage::card(HtmlPage::paragraph(u"如需修改资料、找回密码或反馈问题，请在服务时间内联系我们。"_s));
    return HtmlPage::response(u"联系我们"_s, body);
}

OutgoingResponse InfoPages::download(const ServerContext& context, const IncomingRequest& request)
{
    const QString os = request.queryValue(u"os"_s);
    QString body;
    for (const auto& [system, key] :
         {std::pair{u"Android"_s, u"version_android"_s}, std::pair{u"IOS"_s, u"version_ios"_s}}) {
        // Without os both systems are listed. "ios" matches IOS in any letter case, and a name
        // that matches neither, such as "windows", skips both cards and leaves just the general
        // paragraph.
        if (!os.isEmpty() && os.compare(system, Qt::CaseInsensitive) != 0)
            continue;
        // Compares the table's own spelling, not the request's, so an exact match is enough.
        body += HtmlPage::card(HtmlPage::heading(system == u"IOS"_s ? u"iPhone 版"_s : u"Android 版"_s) +
                               HtmlPage::row(u"最新版本"_s, context.settings.value(key)));
    }
    body +=
        HtmlPage::card(HtmlPage::paragraph(u"Tessara诊所 是医生端应用：管理视频问诊预约、回复患者咨询、发布健康专栏。"
                                           u"请在手机的应用市场搜索“Tessara诊所”安装或更新。"_s));
    return HtmlPage::response(u"下载 Tessara诊所"_s, body);
}

#include "AccountPages.h"
#include "HtmlPage.h"
#include "PageForm.h"
#include "core/DoctorAccounts.h"
#include "core/LoginThrottle.h"
#include "core/Refusal.h"
#include "core/ServerContext.h"
#include "http/IncomingRequest.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString RegistrationPath = u"/kovrim/infocenter/doctorindex.html"_s;
const QString PasswordPath = u"/quorina/html/password.reset.php"_s;

QString form(const QString& action, const QString& fields, const QString& button)
{
    return u"<form method=\"post\" action=\"%1\">%2<button type=\"submit\">%3</button></form>"_s.arg(
        HtmlPage::escape(action), fields, HtmlPage::escape(button));
}

} // namespace

OutgoingResponse AccountPages::registrationForm(const QString& problem, const PageForm* previous)
{
    auto old = [&](const QString& name) { return previous ? previous->value(name) : QString(); };
    const QString fields =
        HtmlPage::input(u"account"_s, u"账户名（3 到 32 位字母、数字或 _ . @ -）"_s, old(u"account"_s)) +
        HtmlPage::input(u"password"_s, u"密码（至少 8 位）"_s, {}, u"password"_s) +
        HtmlPage::input(u"password2"_s, u"再次输入密码"_s, {}, u"password"_s) +
        HtmlPage::input(u"name"_s, u"姓名"_s, old(u"name"_s)) +
        HtmlPage::input(u"title"_s, u"职称（如 主治医师）"_s, old(u"title"_s)) +
        HtmlPage::input(u"hospital"_s, u"医院"_s, old(u"hospital"_s)) +
        HtmlPage::input(u"department"_s, u"科室"_s, old(u"department"_s));
    const QString body =
        (problem.isEmpty() ? QString() : HtmlPage::error(problem)) +
        HtmlPage::card(HtmlPage::paragraph(u"注册成为 Tessara诊所 的医生，注册后即可在应用中登录。"_s) +
                       form(RegistrationPath, fields, u"注册"_s));
    return HtmlPage::response(u"医生注册"_s, body, problem.isEmpty() ? 200 : 400);
}

OutgoingResponse AccountPages::registration(const ServerContext& context, const IncomingRequest& request)
{
    if (request.method != u"POST"_s)
        return registrationForm({}, nullptr);
    const PageForm posted = PageForm::from(request);
    if (!posted.valid())
        return registrationForm(posted.error(), nullptr);

    const QString account = posted.value(u"account"_s);
    const QString password = posted.value(u"password"_s);
    const DoctorAccounts::Profile profile{posted.value(u"name"_s).trimmed(), posted.value(u"title"_s).trimmed(),
                                          posted.value(u"hospital"_s).trimmed(),
                                          posted.value(u"department"_s).trimmed()};
    QString problem = DoctorAccounts::accountProblem(account);
    if (problem.isEmpty())
        problem = DoctorAccounts::passwordProblem(password);
    if (problem.isEmpty() && password != posted.value(u"password2"_s))
        problem = u"两次输入的密码不一致"_s;
    if (problem.isEmpty() && (profile.name.isEmpty() || profile.name.size() > 32))
        problem = u"请填写姓名（最多 32 个字）"_s;
    if (problem.isEmpty() &&
        (profile.title.size() > 32 || profile.hospital.size() > 64 || profile.department.size() > 64))
        problem = u"职称、医院或科室过长"_s;
    if (!problem.isEmpty())
        return registrationForm(problem, &posted);

    try {
        const qint64 id = DoctorAccounts(context.db, context.clock).create(account, password, profile);
        return HtmlPage::response(u"注册成功"_s, u"<div class=\"ok\">注册成功，请返回应用使用新账户登录。</div>"_s +
                                                     HtmlPage::card(HtmlPage::row(u"账户名"_s, account) +
                                                                    HtmlPage::row(u"姓名"_s, profile.name) +
                                                                    HtmlPage::row(u"医生编号"_s, QString::number(id))));
    } catch (const Refusal& refusal) {
        return registrationForm(refusal.message(), &posted);
    }
}

OutgoingResponse AccountPages::passwordForm(const QString& problem, const QString& account)
{
    const QString fields = HtmlPage::input(u"account"_s, u"账户名"_s, account) +
                           HtmlPage::input(u"oldpassword"_s, u"原密码"_s, {}, u"password"_s) +
                           HtmlPage::input(u"newpassword"_s, u"新密码（至少 8 位）"_s, {}, u"password"_s) +
                           HtmlPage::input(u"newpassword2"_s, u"再次输入新密码"_s, {}, u"password"_s);
    const QString body = (problem.isEmpty() ? QString() : HtmlPage::error(problem)) +
                         HtmlPage::card(form(PasswordPath, fields, u"修改密码"_s) +
                                        u"<p class=\"muted\">忘记原密码时，请联系客服核实身份后重置。</p>"_s);
    return HtmlPage::response(u"修改密码"_s, body, problem.isEmpty() ? 200 : 400);
}

OutgoingResponse AccountPages::passwordReset(const ServerContext& context, const IncomingRequest& request)
{
    if (request.method != u"POST"_s)
        return passwordForm({}, {});
    const PageForm posted = PageForm::from(request);
    if (!posted.valid())
        return passwordForm(posted.error(), {});
    const QString account = posted.value(u"account"_s);
    if (context.throttle.blocked(account))
        return passwordForm(u"密码错误次数过多，请 15 分钟后再试"_s, account);

    const DoctorAccounts accounts(context.db, context.clock);
    const std::optional<qint64> doctor = accounts.verify(account, posted.value(u"oldpassword"_s));
    if (!doctor) {
        context.throttle.recordFailure(account);
        return passwordForm(u"账户名或密码错误"_s, account);
    }
    const QString password = posted.value(u"newpassword"_s);
    QString problem = DoctorAccounts::passwordProblem(password);
    if (problem.isEmpty() && password != posted.value(u"newpassword2"_s))
        problem = u"两次输入的新密码不一致"_s;
    if (!problem.isEmpty())
        return passwordForm(problem, account);
    context.throttle.recordSuccess(account);
    accounts.setPassword(*doctor, password);
    return HtmlPage::response(u"修改密码"_s, u"<div class=\"ok\">密码已修改，请返回应用使用新密码登录。</div>"_s);
}

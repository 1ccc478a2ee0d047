/*
 * Answers the doctor registration and password change pages. Anything but a POST gets the blank
 * form; a POST is checked on the calling thread, its password work goes to the password pool, and
 * the rest continues on the database threads. A refused request gets the form again with the
 * reason and status 400, and exceptions in the last stage become a 500 page. Both pages ask the
 * throttle before they look up an account, and report to it afterwards what the limits depend on.
 */
#include "AccountPages.h"
#include "HtmlPage.h"
#include "PageForm.h"
#include "core/DoctorAccounts.h"
#include "core/LoginThrottle.h"
#include "core/PasswordPool.h"
#include "core/Refusal.h"
#include "core/ServerContext.h"
#include "http/IncomingRequest.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString RegistrationPath = u"/kovrim/infocenter/doctorindex.html"_s;
const QString PasswordPath = u"/quorina/html/password.reset.php"_s;

// fields is inserted as HTML, so its values must be escaped already; only action and button are
// escaped here. The three texts go into one arg call, which replaces them in a single pass: a "%3"
// typed into a field stays text, where chained calls would replace it.
QString form(const QString& action, const QString& fields, const QString& button)
{
    return u"<form method=\"post\" action=\"%1\">%2<button type=\"submit\">%3</button></form>"_s.arg(
        HtmlPage::escape(action), fields, HtmlPage::escape(button));
}

} // namespace

// previous is null when there is no readable post to refill from. The password inputs are blank
// each time, so a typed password is not sent back in the page.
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

// Returns a finished future for whatever can be decided at once, and a chained one when a hash is
// needed. The order matters: the form checks cost no database access, the throttle comes before
// the name lookup, and the hash is made only for a name that looks free.
QFuture<OutgoingResponse> AccountPages::registration(const ServerContext& context, const IncomingRequest& request)
{
    auto ready = [](OutgoingResponse response) { return QtFuture::makeReadyFuture(std::move(response)); };
    if (request.method != u"POST"_s)
        return ready(registrationForm({}, nullptr));
    const PageForm posted = PageForm::from(request);
    if (!posted.valid())
        return ready(registrationForm(posted.error(), nullptr));

    const QString account = posted.value(u"account"_s);
    const QString password = posted.value(u"password"_s);
    // Trimmed before the checks, so a name of spaces counts as empty. The account and passwords
    // are used just as the form gives them.
    const DoctorAccounts::Profile profile{posted.value(u"name"_s).trimmed(), posted.value(u"title"_s).trimmed(),
                                          posted.value(u"hospital"_s).trimmed(),
                                          posted.value(u"department"_s).trimmed()};
    // Each check runs only while no problem is set, so the page shows the first one found.
    QString problem = DoctorAccounts::accountProblem(account);
    if (problem.isEmpty())
        problem = DoctorAccounts::passwordProblem(password);
    if (problem.isEmpty() && password != posted.value(u"password2"_s))
        problem = u"两次输入的密码不一致"_s;
    if (problem.isEmpty() && (profile.name.isEmpty() || profile.name.size() > 32))
        problem = u"请填写姓名（最多 32 个字）"_s;
    // Title, hospital and department may be empty; only their length is limited.
    if (problem.isEmpty() &&
        (profile.title.size() > 32 || profile.hospital.size() > 64 || profile.department.size() > 64))
        problem = u"职称、医院或科室过长"_s;
    if (!problem.isEmpty())
        return ready(registrationForm(problem, &posted));

    // "Name taken" tells whether an account exists: an address gets only a few of them.
    if (const int wait = context.throttle.registrationWait(request.clientAddress))
        return ready(registrationForm(LoginThrottle::registrationRefusal(wait), &posted));
    const DoctorAccounts accounts(context.db, context.clock);
    if (accounts.nameTaken(account)) {
        // Only a taken name is recorded here; posts with mistakes in the form returned earlier and
        // do not count.
        context.throttle.recordNameTaken(request.clientAddress);
        return ready(registrationForm(DoctorAccounts::NameTaken, &posted));
    }

    // The continuation takes the future, not the bytes, so it also runs when hashing failed. It
    // may run after this function has returned, so the form values are copied; context is held by
    // reference and must outlive the work.
    return context.passwords.hash({request.clientAddress, account}, password)
        .then(context.databaseThreads, [&context, account, profile, posted](QFuture<QByteArray> hashed) {
            return finish([&] {
                try {
                    // result() throws again what the pool threw, which is why it stands inside the
                    // try.
                    const QByteArray hash = hashed.result();
                    // The name check above was made before the hash, so create can still find the
                    // name taken.
                    const qint64 id = DoctorAccounts(context.db, context.clock).create(account, hash, profile);
                    return HtmlPage::response(u"注册成功"_s,
                                              u"<div class=\"ok\">注册成功，请返回应用使用新账户登录。</div>"_s +
                                                  HtmlPage::card(HtmlPage::row(u"账户名"_s, account) +
                                                                 HtmlPage::row(u"姓名"_s, profile.name) +
                                                                 HtmlPage::row(u"医生编号"_s, QString::number(id))));
                } catch (const Refusal& refusal) { // no room for the hash, or taken meanwhile by another registration
                    return registrationForm(refusal.message(), &posted);
                }
            });
        });
}

// Last stop for a std::exception in a continuation: the details go to the log, and the visitor
// gets a plain page.
OutgoingResponse AccountPages::finish(const std::function<OutgoingResponse()>& step)
{
    try {
        return step();
    } catch (const std::exception& error) {
        qWarning("tessara-data-server: account page failed: %s", error.what());
        return HtmlPage::notice(u"服务器错误"_s, u"页面暂时无法打开，请稍后重试。"_s, 500);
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

// Changes a password after checking the old one. The new password is examined first, but its
// problem is held back until the old one has matched, so only someone who knows the old password
// reads it.
QFuture<OutgoingResponse> AccountPages::passwordReset(const ServerContext& context, const IncomingRequest& request)
{
    auto ready = [](OutgoingResponse response) { return QtFuture::makeReadyFuture(std::move(response)); };
    if (request.method != u"POST"_s)
        return ready(passwordForm({}, {}));
    const PageForm posted = PageForm::from(request);
    if (!posted.valid())
        return ready(passwordForm(posted.error(), {}));
    const QString account = posted.value(u"account"_s);
    const QString address = request.clientAddress;
    // Asked before the lookup, so a caller who must wait causes no database read or password
    // check.
    if (const int wait = context.throttle.reserveLogin(account, address))
        return ready(passwordForm(LoginThrottle::loginRefusal(wait), account));

    const std::optional<DoctorAccounts::Credentials> found = DoctorAccounts(context.db, context.clock).find(account);
    const QString password = posted.value(u"newpassword"_s);
    QString problem = DoctorAccounts::passwordProblem(password);
    if (problem.isEmpty() && password != posted.value(u"newpassword2"_s))
        problem = u"两次输入的新密码不一致"_s;
    // An unknown account goes on with no stored password instead of returning here; when the check
    // does not match, it gets the same message as a wrong password.
    const std::optional<PasswordHasher::Stored> stored =
        found ? std::optional(found->stored) : std::optional<PasswordHasher::Stored>();

    // Old and new password go in one call, and the new hash comes back in the same Check. With a
    // problem pending, an empty text is passed instead, and the return further down comes before
    // newHash is used.
    return context.passwords
        .verify({address, account}, posted.value(u"oldpassword"_s), stored, problem.isEmpty() ? password : QString())
        .then(context.databaseThreads, [&context, account, address, found, problem](QFuture<PasswordPool::Check> done) {
            return finish([&] {
                PasswordPool::Check check;
                try {
                    check = context.throttle.outcomeOf(done, account, address);
                } catch (const Refusal& busy) {
                    // A refusal here means the password was not judged, so neither a failure nor a
                    // success is recorded in this branch.
                    return passwordForm(busy.message(), account);
                }
                if (!check.matches) {
                    context.throttle.recordFailure(account, address);
                    return passwordForm(u"账户名或密码错误"_s, account);
                }
                // Recorded before the new password's problem is reported: the old password was
                // right, so this attempt is no failed login.
                context.throttle.recordSuccess(account, address);
                if (!problem.isEmpty())
                    return passwordForm(problem, account);
                DoctorAccounts(context.db, context.clock).setPassword(found->doctorId, check.newHash);
                return HtmlPage::response(u"修改密码"_s,
                                          u"<div class=\"ok\">密码已修改，请返回应用使用新密码登录。</div>"_s);
            });
        });
}

#include "ConsultReplies.h"

#include "ReplyMember.h"
#include "static/GetNetData.h"

namespace ConsultReplies {

namespace {
QString textOrEmpty(const QJsonObject& reply, const QString& key)
{
    return ReplyMember::textOf(reply, key).value_or(QString());
}

// An id written as a whole number (or a text of one); nullopt otherwise.
std::optional<qint64> wholeIdOf(const QJsonObject& row, const QString& key)
{
    bool whole = false;
    const qint64 id = ReplyMember::idOf(row, key).value_or(QString()).toLongLong(&whole);
    return whole ? std::optional<qint64>(id) : std::nullopt;
}
} // namespace

Patient Patient::parse(const QJsonObject& row)
{
    Patient patient;
    patient.uid = ReplyMember::idOf(row, QStringLiteral("uid")).value_or(QString());
    patient.name = ReplyMember::shownOrEmpty(row, QStringLiteral("name"));
    patient.photo = textOrEmpty(row, QStringLiteral("photo"));
    patient.lasttime = textOrEmpty(row, QStringLiteral("lasttime"));
    patient.nexttime = textOrEmpty(row, QStringLiteral("nexttime"));
    patient.isNew = GetNetData::isTrue(row.value(QStringLiteral("isnew")));
    return patient;
}

Tab Tab::parse(const QJsonObject& row)
{
    return {wholeIdOf(row, QStringLiteral("id")), ReplyMember::shownOrEmpty(row, QStringLiteral("tabname"))};
}

QuestionRow QuestionRow::parse(const QJsonObject& row)
{
    return {wholeIdOf(row, QStringLiteral("qid")), ReplyMember::shownOrEmpty(row, QStringLiteral("title")),
            ReplyMember::shownOrEmpty(row, QStringLiteral("datetime"))};
}

QuestionPage QuestionPage::parse(const QJsonObject& reply)
{
    const std::optional<QJsonArray> list = ReplyMember::listOf(reply, QStringLiteral("resultlist"));
    if (!list)
        return {};
    return {true, list->isEmpty(), rowsOf<QuestionRow>(*list)};
}

QuestionPicture QuestionPicture::parse(const QJsonObject& element)
{
    return {textOrEmpty(element, QStringLiteral("url")),
            ReplyMember::idOf(element, QStringLiteral("id")).value_or(QString())};
}

Answer Answer::parse(const QJsonObject& element)
{
    Answer answer;
    answer.aid = ReplyMember::idOf(element, QStringLiteral("aid")).value_or(QString());
    answer.name = ReplyMember::shownOrEmpty(element, QStringLiteral("name"));
    answer.photo = textOrEmpty(element, QStringLiteral("photo"));
    answer.text = ReplyMember::shownOrEmpty(element, QStringLiteral("answer"));
    answer.datetime = ReplyMember::shownOrEmpty(element, QStringLiteral("datetime"));
    answer.byDoctor = GetNetData::isTrue(element.value(QStringLiteral("isdoctor")));
    return answer;
}

QuestionDetails QuestionDetails::parse(const QJsonObject& reply)
{
    QuestionDetails details;
    details.title = ReplyMember::shownOrEmpty(reply, QStringLiteral("title"));
    details.datetime = ReplyMember::shownOrEmpty(reply, QStringLiteral("datetime"));
    details.tabname = ReplyMember::shownOrEmpty(reply, QStringLiteral("tabname"));
    details.content = ReplyMember::shownOrEmpty(reply, QStringLiteral("content"));
    details.pictures = rowsOf<QuestionPicture>(reply, QStringLiteral("picturelist"));
    details.answers = rowsOf<Answer>(reply, QStringLiteral("answerlist"));
    // An answer without a text would be an empty bubble under a bare caption.
    if (details.answers)
        details.answers->removeIf([](const Answer& answer) { return answer.text.trimmed().isEmpty(); });
    return details;
}

} // namespace ConsultReplies

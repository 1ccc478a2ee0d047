/*
 * Builds the refusal sentences for a broken FieldRule. Each sentence method looks up rule.name in
 * one fixed table through word() and sets the result into a template, in some cases with the
 * rule's limit. A field that is not in the table still gets a readable sentence, with a general
 * word in its place; knows() tells the two cases apart.
 */
#include "FieldRefusals.h"
#include "ScriptContract.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

const QHash<QString, QString>& words()
{
    // Built on the first call and constant after that. Keys are the protocol's names to the
    // letter, so picturelist[] keeps its brackets, and several names may share a word, as did and
    // doctorid do.
    static const QHash<QString, QString> table{
        {u"did"_s, u"医生编号"_s},    {u"doctorid"_s, u"医生编号"_s},  {u"uid"_s, u"用户编号"_s},
        {u"oid"_s, u"预约编号"_s},    {u"sid"_s, u"坐诊时段编号"_s},   {u"id"_s, u"问题编号"_s},
        {u"qid"_s, u"问题编号"_s},    {u"tabid"_s, u"问题分类编号"_s}, {u"aid"_s, u"文章编号"_s},
        {u"cid"_s, u"文章类型"_s},    {u"type"_s, u"文章类型"_s},      {u"page"_s, u"页码"_s},
        {u"amount"_s, u"每页条数"_s}, {u"direction"_s, u"发送方向"_s}, {u"rand"_s, u"请求序号"_s},
        {u"before"_s, u"查询时间"_s}, {u"after"_s, u"查询时间"_s},     {u"status"_s, u"预约状态"_s},
        {u"user"_s, u"账户名"_s},     {u"password"_s, u"密码"_s},      {u"version"_s, u"版本号"_s},
        {u"os"_s, u"手机系统"_s},     {u"channel"_s, u"下载渠道"_s},   {u"source"_s, u"来源"_s},
        {u"text"_s, u"消息"_s},       {u"answer"_s, u"回答"_s},        {u"content"_s, u"内容"_s},
        {u"title"_s, u"标题"_s},      {u"link"_s, u"链接"_s},          {u"abstract"_s, u"摘要"_s},
        {u"keyword"_s, u"关键词"_s},  {u"thumb"_s, u"缩略图"_s},       {u"picturelist[]"_s, u"图片"_s},
        {u"date"_s, u"坐诊日期"_s},   {u"begintime"_s, u"开始时间"_s}, {u"duration"_s, u"持续时间"_s},
        {u"price"_s, u"坐诊收费"_s},  {u"remark"_s, u"备注"_s},
    };
    return table;
}

} // namespace

bool FieldRefusals::knows(const QString& field)
{
    return words().contains(field);
}

QString FieldRefusals::word(const QString& field)
{
    return words().value(field, u"请求内容"_s);
}

QString FieldRefusals::missing(const FieldRule& rule)
{
    return u"缺少%1"_s.arg(word(rule.name));
}

QString FieldRefusals::notAnId(const FieldRule& rule)
{
    return u"%1无效"_s.arg(word(rule.name));
}

QString FieldRefusals::notAnInteger(const FieldRule& rule)
{
    return u"%1应为整数"_s.arg(word(rule.name));
}

QString FieldRefusals::tooLong(const FieldRule& rule)
{
    // For the field text with a maxLength of 500 this reads 消息过长，最多 500 个字.
    return u"%1过长，最多 %2 个字"_s.arg(word(rule.name)).arg(rule.maxLength);
}

QString FieldRefusals::repeated(const FieldRule& rule)
{
    // A limit of 1 gives a sentence without a number, as in 标题重复出现; a limit of 9 on picturelist[]
    // gives 图片最多 9 个.
    return rule.maxRepeat == 1 ? u"%1重复出现"_s.arg(word(rule.name))
                               : u"%1最多 %2 个"_s.arg(word(rule.name)).arg(rule.maxRepeat);
}

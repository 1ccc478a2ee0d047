/*
 * Turns each Fault into the answer a scripted server gives and into the toast a person should then
 * see. answer() starts from the script's good reply, so a spoiled answer can keep that script's
 * own member names. timesOut() and unreadable() sort the faults into groups, clientToast() asks
 * both before it looks at single faults, and expectedToast() weighs the result against the
 * screen's own text. The refusal messages sent and the ones expected come from the same two
 * functions, so they cannot drift apart.
 */
#include "FaultTable.h"

#include "display/ServerText.h"
#include "static/GetNetData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

using Answer = ScriptedHttpServer::Answer;
using Kind = ScriptedHttpServer::Kind;

// Counted in characters, not bytes: 20,971,520 of them, shared out among the texts of the reply.
constexpr qsizetype HugeChars = 20 * 1024 * 1024;

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject parsed(const QByteArray& goodReply)
{
    // Text that does not parse, or is no object, gives an empty object here, so the callers then
    // build on a reply without members.
    return QJsonDocument::fromJson(goodReply).object();
}

// The same information under another JSON type: a text as an object, a
// number as a list, and so on, as a server with a changed schema would send.
QJsonValue otherType(const QJsonValue& value)
{
    // Each case must return a type other than the one it got, or the row would test nothing: "42"
    // becomes {"value":"42"}, 7 becomes [7], true becomes "yes".
    switch (value.type()) {
    case QJsonValue::String:
        return QJsonObject{{"value", value}};
    case QJsonValue::Double:
        return QJsonArray{value};
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    case QJsonValue::Array:
        return 1;
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QJsonObject();
    }
    return {};
}

QByteArray withOtherTypes(const QByteArray& goodReply)
{
    QJsonObject reply = parsed(goodReply);
    // `result` stays as it is so that the reply still counts as a success and the changed members
    // reach the screen's own code. {"result":1,"uuid":"42"} becomes
    // {"result":1,"uuid":{"value":"42"}}.
    for (auto it = reply.begin(); it != reply.end(); ++it)
        if (it.key() != QLatin1String("result"))
            it.value() = otherType(it.value());
    return compact(reply);
}

// Every text member grown from its own text, 20 MB in all.
QByteArray withHugeTexts(const QByteArray& goodReply)
{
    QJsonObject reply = parsed(goodReply);
    qsizetype texts = 0;
    for (const QJsonValue& v : std::as_const(reply))
        texts += v.isString();
    // The lower bound of 1 only prevents a division by zero when there are no texts; the loop
    // below then changes nothing.
    const qsizetype each = HugeChars / std::max<qsizetype>(texts, 1);
    for (auto it = reply.begin(); it != reply.end(); ++it) {
        if (!it.value().isString())
            continue;
        // The added words keep the seed from being empty, which the division below relies on. With
        // "42" as the only text the seed has 7 characters: 20,971,520 / 7 + 1 gives 2,995,932
        // repeats, 4 characters too many, and left() cuts them off.
        const QString seed = it.value().toString() + QStringLiteral(" 长文本 ");
        it.value() = seed.repeated(each / seed.size() + 1).left(each);
    }
    // A reply without texts has nothing to grow, so an extra member brings the size.
    if (texts == 0)
        reply.insert("padding", QString(HugeChars, QLatin1Char('x')));
    return compact(reply);
}

Answer reply(const QByteArray& body, int status = 200, const QByteArray& type = "application/json; charset=utf-8")
{
    Answer a;
    a.body = body;
    a.status = status;
    a.contentType = type;
    return a;
}

} // namespace

QList<FaultTable::Fault> FaultTable::all()
{
    QList<Fault> faults;
    // Walks the enum by number, so its values must stay consecutive with these two as first and
    // last. A fault added after ResetConnection would get no row until this bound moves.
    for (int f = int(Fault::ConnectionRefused); f <= int(Fault::ResetConnection); ++f)
        faults.append(Fault(f));
    return faults;
}

const char* FaultTable::name(Fault fault)
{
    // These words are the row names in the test output, alone or after a subject, so each must
    // differ from the others.
    switch (fault) {
    case Fault::ConnectionRefused:
        return "connection refused";
    case Fault::NoReply:
        return "no reply";
    case Fault::LateReply:
        return "reply after the time-out";
    case Fault::Html:
        return "html page";
    case Fault::Null:
        return "null";
    case Fault::RefusedWithMsg:
        return "refused with msg";
    case Fault::RefusedLongMsg:
        return "refused with a 1 MB msg";
    case Fault::RefusedWithoutMsg:
        return "refused without msg";
    case Fault::RefusedAsText:
        return "refused as the text 0";
    case Fault::RefusedNegative:
        return "refused as -1";
    case Fault::WrongTypes:
        return "members of other types";
    case Fault::TruncatedJson:
        return "truncated json";
    case Fault::ServerError:
        return "500";
    case Fault::HugeBody:
        return "20 MB body";
    case Fault::ResetConnection:
        return "reset connection";
    }
    return "?";
}

void FaultTable::addRows()
{
    QTest::addColumn<FaultTable::Fault>("fault");
    for (Fault fault : all())
        QTest::newRow(name(fault)) << fault;
}

void FaultTable::addRows(const char* column, const QStringList& subjects)
{
    QTest::addColumn<QString>(column);
    QTest::addColumn<FaultTable::Fault>("fault");
    for (const QString& subject : subjects)
        for (Fault fault : all())
            QTest::addRow("%s, %s", qPrintable(subject), name(fault)) << subject << fault;
}

ScriptedHttpServer::Answer FaultTable::answer(Fault fault, const QByteArray& goodReply)
{
    switch (fault) {
    case Fault::ConnectionRefused: // the address changes, the script may stay good
        return reply(goodReply);
    case Fault::NoReply:
    case Fault::LateReply: {
        Answer held = reply(goodReply);
        // A negative delay holds the answer back. FaultCheck releases it after the time-out for
        // LateReply and leaves it held for NoReply.
        held.delayMs = -1;
        return held;
    }
    case Fault::Html:
        return reply("<html><body><h1>维护中</h1></body></html>", 200, "text/html; charset=utf-8");
    case Fault::Null:
        return reply("null");
    case Fault::RefusedWithMsg:
        return reply(compact({{"result", 0}, {"msg", refusalMessage()}}));
    case Fault::RefusedLongMsg:
        return reply(compact({{"result", 0}, {"msg", longRefusalMessage()}}));
    case Fault::RefusedWithoutMsg:
        return reply(R"({"result":0})");
    case Fault::RefusedAsText:
        return reply(compact({{"result", "0"}, {"msg", refusalMessage()}}));
    case Fault::RefusedNegative:
        return reply(compact({{"result", -1}, {"msg", refusalMessage()}}));
    case Fault::WrongTypes:
        return reply(withOtherTypes(goodReply));
    case Fault::TruncatedJson:
        // The closing brace of an object comes last, so half of it can never parse: the 24 bytes
        // of {"result":1,"uuid":"42"} are cut to {"result":1, and end there.
        return reply(goodReply.left(goodReply.size() / 2));
    case Fault::ServerError:
        return reply("<html><body>Internal Server Error</body></html>", 500, "text/html");
    case Fault::HugeBody:
        return reply(withHugeTexts(goodReply));
    case Fault::ResetConnection: {
        Answer reset;
        reset.kind = Kind::Reset;
        return reset;
    }
    }
    return reply(goodReply);
}

bool FaultTable::timesOut(Fault fault)
{
    // Refused and reset connections belong here too: FaultCheck expects no toast for them until it
    // has advanced the clock by the client's time-out.
    return fault == Fault::ConnectionRefused || fault == Fault::NoReply || fault == Fault::LateReply ||
           fault == Fault::ResetConnection;
}

bool FaultTable::unreadable(Fault fault)
{
    return fault == Fault::Html || fault == Fault::Null || fault == Fault::TruncatedJson || fault == Fault::ServerError;
}

QString FaultTable::clientToast(Fault fault)
{
    // The two groups are settled first, so the switch sees only refusals and the two faults that
    // count as success. Those fall to the default and give no toast.
    if (timesOut(fault))
        return QStringLiteral("网络超时，请稍后重试");
    if (unreadable(fault))
        return GetNetData::SERVER_ERROR_TEXT;
    switch (fault) {
    case Fault::RefusedWithMsg:
    case Fault::RefusedAsText:
    case Fault::RefusedNegative:
        return refusalMessage();
    case Fault::RefusedLongMsg:
        // The expected text takes the toast form from ServerText, as the full message is about a
        // million characters long.
        return ServerText::shown(longRefusalMessage(), ServerText::Kind::Toast);
    case Fault::RefusedWithoutMsg:
        return QStringLiteral("请求未成功，请稍后重试");
    default:
        return {};
    }
}

QString FaultTable::expectedToast(Fault fault, const QString& screensOwn)
{
    const QString client = clientToast(fault);
    // The screen's own text wins in two cases: the client says nothing, or the answer was
    // unreadable and the screen has words for it. For Html with an own text "x" the result is "x";
    // for NoReply it is still the time-out text.
    if (client.isEmpty() || (unreadable(fault) && !screensOwn.isEmpty()))
        return screensOwn;
    return client;
}

bool FaultTable::reachesSuccess(Fault fault)
{
    // Both are built from the good reply with its numeric `result` untouched.
    return fault == Fault::WrongTypes || fault == Fault::HugeBody;
}

QString FaultTable::refusalMessage()
{
    return QStringLiteral("服务暂不可用");
}

QString FaultTable::longRefusalMessage()
{
    // The sentence has 13 characters, so it is repeated 80,659 times, which makes 1,048,567
    // characters, just under 1024 * 1024.
    return QStringLiteral("服务暂不可用，请稍后再试。").repeated(1024 * 1024 / 13);
}

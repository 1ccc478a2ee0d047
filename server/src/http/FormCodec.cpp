/*
 * Converts between url-encoded bytes and a list of fields, keeping order and repeated names.
 * decode cuts at the raw separators first and unescapes each part afterwards, so an escaped & or =
 * stays inside its name or value. The first bad part fails the whole input.
 */
#include "FormCodec.h"

#include <QStringDecoder>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<QString> decodeComponent(QByteArrayView raw, QString* error)
{
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%') {
            // A digit past the end counts as -1, so a trailing "%4" fails just like "%G1". "%41"
            // gives 4 * 16 + 1 = 65, the letter A.
            const int high = i + 1 < raw.size() ? hexValue(raw[i + 1]) : -1;
            const int low = i + 2 < raw.size() ? hexValue(raw[i + 2]) : -1;
            if (high < 0 || low < 0) {
                *error = u"表单编码错误：“%”后应为两位十六进制数"_s;
                return std::nullopt;
            }
            bytes += char(high * 16 + low);
            i += 2;
        } else {
            bytes += c;
        }
    }
    // Checked after unescaping, so it catches both a raw NUL and %00.
    if (bytes.contains('\0')) {
        *error = u"表单内容含有非法的空字符"_s;
        return std::nullopt;
    }
    // Stateless because no further call follows: a sequence cut off at the end is an error instead
    // of being held back.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        *error = u"表单内容不是有效的 UTF-8 编码"_s;
        return std::nullopt;
    }
    return text;
}

} // namespace

std::optional<FormFields> FormCodec::decode(const QByteArray& encoded, QString* error)
{
    QString ignored;
    QString& problem = error ? *error : ignored;
    FormFields fields;
    for (const QByteArray& pair : encoded.split('&')) {
        if (pair.isEmpty())
            continue;
        // Splits at the first "=" only: "a=b=c" is a with the value "b=c", and a bare "a" has an
        // empty value.
        const qsizetype eq = pair.indexOf('=');
        const QByteArrayView rawName = eq < 0 ? QByteArrayView(pair) : QByteArrayView(pair).first(eq);
        const QByteArrayView rawValue = eq < 0 ? QByteArrayView() : QByteArrayView(pair).sliced(eq + 1);
        std::optional<QString> name = decodeComponent(rawName, &problem);
        if (!name)
            return std::nullopt;
        std::optional<QString> value = decodeComponent(rawValue, &problem);
        if (!value)
            return std::nullopt;
        if (name->isEmpty()) {
            problem = u"表单编码错误：字段缺少名称"_s;
            return std::nullopt;
        }
        fields.append({*name, *value});
    }
    return fields;
}

// A space becomes %20 and a plus sign %2B, so decode, which reads "+" as a space, gives back the
// same text.
QByteArray FormCodec::encode(const FormFields& fields)
{
    QByteArray out;
    for (const FormField& field : fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(field.name) + '=' + QUrl::toPercentEncoding(field.value);
    }
    return out;
}

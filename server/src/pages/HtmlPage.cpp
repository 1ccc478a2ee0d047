/*
 * Turns plain texts into HTML fragments and wraps them in a complete page. The text builders
 * escape what they receive, while card() and the body of document() take finished markup
 * unchanged. A caller therefore joins fragments, puts them in cards and passes the result to
 * response(), which adds the frame, the status and the cache header. Escaping twice would show
 * entities to the reader, so texts are handed over raw.
 */
#include "HtmlPage.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Embedded in each page by document(), so no separate style request is needed. The class names are
// the ones used by the builders below and by markup the page classes write themselves, such as
// badge, muted and pictures; rename them together.
const QString Style = uR"(
  :root { color-scheme: light; }
  * { box-sizing: border-box; }
  body { margin: 0; background: #f2f5f9; color: #1f2d3d;
         font: 16px/1.6 "Noto Sans CJK SC", "PingFang SC", "Microsoft YaHei", sans-serif; }
  main { max-width: 720px; margin: 0 auto; padding: 16px; }
  h1 { font-size: 22px; margin: 8px 0 16px; color: #1967b3; }
  h2 { font-size: 18px; margin: 0 0 8px; }
  .card { background: #fff; border-radius: 12px; padding: 16px; margin-bottom: 14px;
          box-shadow: 0 1px 3px rgba(0,0,0,.08); }
  .row { display: flex; justify-content: space-between; gap: 12px; padding: 6px 0;
         border-bottom: 1px solid #eef1f5; }
  .row:last-child { border-bottom: 0; }
  .row .label { color: #6b7b8c; flex: none; }
  .row .value { text-align: right; word-break: break-all; }
  .error { background: #fdecea; color: #b3261e; border-radius: 8px; padding: 10px 12px; margin-bottom: 14px; }
  .ok { background: #e7f5ea; color: #1e6b34; border-radius: 8px; padding: 10px 12px; margin-bottom: 14px; }
  .badge { display: inline-block; background: #d93025; color: #fff; border-radius: 10px;
           padding: 0 8px; font-size: 13px; }
  .muted { color: #6b7b8c; font-size: 14px; }
  label { display: block; margin: 10px 0 4px; color: #4a5a6a; }
  input { width: 100%; padding: 10px 12px; font-size: 16px; border: 1px solid #c9d3de; border-radius: 8px; }
  button { width: 100%; margin-top: 18px; padding: 12px; font-size: 17px; color: #fff;
           background: #1967b3; border: 0; border-radius: 8px; }
  img { max-width: 100%; border-radius: 8px; }
  audio { width: 100%; }
  .pictures img { display: block; margin: 10px 0; }
)"_s;

} // namespace

// Replaces the five characters that have a meaning in HTML, both quotes included, so the result
// also fits inside a quoted attribute. One pass over the input keeps the new ampersands from being
// escaped again: a<b becomes a&lt;b. A second call would turn that into a&amp;lt;b.
QString HtmlPage::escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += u"&amp;"_s;
            break;
        case '<':
            out += u"&lt;"_s;
            break;
        case '>':
            out += u"&gt;"_s;
            break;
        case '"':
            out += u"&quot;"_s;
            break;
        case '\'':
            out += u"&#39;"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString HtmlPage::document(const QString& title, const QString& body)
{
    // The title fills both places marked %1. All three values go in through one arg() call, so a
    // "%3" typed into a title stays text; chained calls would put the body there.
    return u"<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
           u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           u"<title>%1</title>\n<style>%2</style>\n</head>\n<body>\n<main>\n<h1>%1</h1>\n%3\n</main>\n"
           u"</body>\n</html>\n"_s.arg(escape(title), Style, body);
}

OutgoingResponse HtmlPage::response(const QString& title, const QString& body, int status)
{
    OutgoingResponse response = OutgoingResponse::html(document(title, body), status);
    // Pages are small and personal: never let a proxy or the web view reuse them.
    return response.withHeader("Cache-Control", "no-store");
}

// The text passes through paragraph(), so it must be plain: markup would be shown literally, and
// line feeds become line breaks.
OutgoingResponse HtmlPage::notice(const QString& title, const QString& text, int status)
{
    return response(title, card(paragraph(text)), status);
}

QString HtmlPage::heading(const QString& text)
{
    return u"<h2>%1</h2>"_s.arg(escape(text));
}

QString HtmlPage::paragraph(const QString& text)
{
    QString escaped = escape(text);
    // Must follow the escaping. If the breaks were added first, their angle brackets would be
    // escaped and the reader would see the tag.
    escaped.replace(u'\n', u"<br>"_s);
    return u"<p>%1</p>"_s.arg(escaped);
}

QString HtmlPage::row(const QString& label, const QString& value)
{
    return u"<div class=\"row\"><span class=\"label\">%1</span><span class=\"value\">%2</span></div>"_s.arg(
        escape(label), escape(value));
}

// Inserts the markup as it stands, because escaping here would destroy the rows and headings it
// holds. Raw text has to go through a builder or escape() first.
QString HtmlPage::card(const QString& inner)
{
    return u"<section class=\"card\">%1</section>"_s.arg(inner);
}

QString HtmlPage::error(const QString& text)
{
    return u"<div class=\"error\">%1</div>"_s.arg(escape(text));
}

// The name also serves as the id that the label points to, so it must be unique within a page. The
// value sits in a quoted attribute, where an unescaped quote would end it early.
QString HtmlPage::input(const QString& name, const QString& label, const QString& value, const QString& type)
{
    return u"<label for=\"%1\">%2</label><input id=\"%1\" name=\"%1\" type=\"%3\" value=\"%4\">"_s.arg(
        escape(name), escape(label), escape(type), escape(value));
}

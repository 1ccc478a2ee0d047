/*
 * Turns texts and fragments into complete, styled HTML pages. Small builders produce headings,
 * paragraphs, rows and form inputs from plain text and escape it themselves; cards and the page
 * body take finished HTML and insert it unchanged. A page is therefore put together from the
 * inside out: fragments, then cards, then the document, then the response with its headers.
 * Passing plain text to a card, or HTML to a row, breaks this division.
 */
#include "HtmlPage.h"
#include "static/theme/Theme.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The page's sizes are the app's, in its design units: 720 of them span the screen, as in
// the app, so a page reads like the screen that opened it. The web views of the desktop
// builds ignore the viewport declaration, so the unit is a share of the page's width;
// wider than a phone the page keeps 720 pixels.
QString sizes()
{
    // On a screen 360 pixels wide one unit is 0.5 pixels, so a gap of 12 units takes 6; from 720
    // pixels up a unit stays at 1 pixel. The arg calls fill the markers in ascending order, so
    // their sequence must match the numbering.
    return uR"(
  :root { --u: calc(min(100vw, 720px) / 720);
          --font-title: calc(%1 * var(--u)); --font-body: calc(%2 * var(--u));
          --font-small: calc(%3 * var(--u)); --font-tiny: calc(%4 * var(--u));
          --margin: calc(%5 * var(--u)); --radius: calc(%6 * var(--u)); }
)"_s.arg(Theme::FontTitle)
        .arg(Theme::FontBody)
        .arg(Theme::FontSmall)
        .arg(Theme::FontTiny)
        .arg(Theme::Margin)
        .arg(Theme::Radius);
}

// The class names here are shared with the builders below and with the pages that write their own
// HTML, so renaming one means changing both sides. Lengths are multiples of the unit defined in
// sizes(), apart from the main column's width and fine details such as borders and shadows. The
// text-size-adjust rule stops mobile browsers from enlarging the text on their own.
const QString Style = uR"(
  :root { color-scheme: light; }
  * { box-sizing: border-box; }
  html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
  body { margin: 0; background: #f2f5f9; color: #1f2d3d;
         font: var(--font-body)/1.6 "Noto Sans CJK SC", "PingFang SC", "Microsoft YaHei", sans-serif; }
  main { max-width: 720px; margin: 0 auto; padding: var(--margin); }
  h1 { font-size: var(--font-title); margin: calc(12 * var(--u)) 0 var(--margin); color: #1967b3; }
  h2 { font-size: var(--font-body); margin: 0 0 calc(12 * var(--u)); }
  .card { background: #fff; border-radius: var(--radius); padding: var(--margin);
          margin-bottom: calc(24 * var(--u)); box-shadow: 0 1px 3px rgba(0,0,0,.08); }
  .row { display: flex; justify-content: space-between; gap: calc(20 * var(--u));
         padding: calc(12 * var(--u)) 0; border-bottom: 1px solid #eef1f5; }
  .row:last-child { border-bottom: 0; }
  .row .label { color: #6b7b8c; flex: none; }
  .row .value { text-align: right; word-break: break-all; }
  .error { background: #fdecea; color: #b3261e; border-radius: var(--radius);
           padding: calc(18 * var(--u)) calc(22 * var(--u)); margin-bottom: calc(24 * var(--u)); }
  .ok { background: #e7f5ea; color: #1e6b34; border-radius: var(--radius);
        padding: calc(18 * var(--u)) calc(22 * var(--u)); margin-bottom: calc(24 * var(--u)); }
  .badge { display: inline-block; background: #d93025; color: #fff; border-radius: calc(18 * var(--u));
           padding: 0 calc(14 * var(--u)); font-size: var(--font-tiny); }
  .muted { color: #6b7b8c; font-size: var(--font-small); }
  label { display: block; margin: calc(18 * var(--u)) 0 calc(8 * var(--u)); color: #4a5a6a; }
  input { width: 100%; padding: calc(18 * var(--u)) calc(22 * var(--u)); font-size: var(--font-body);
          border: 1px solid #c9d3de; border-radius: var(--radius); }
  button { width: 100%; margin-top: calc(32 * var(--u)); padding: calc(22 * var(--u));
           font-size: var(--font-body); color: #fff; background: #1967b3; border: 0; border-radius: var(--radius); }
  img { max-width: 100%; border-radius: var(--radius); }
  audio { width: 100%; }
  .pictures img { display: block; margin: calc(18 * var(--u)) 0; }
  .chart { display: block; width: 100%; height: auto; }
)"_s;

} // namespace

// Makes text fit both for element content and for quoted attribute values, hence the two kinds of
// quotes. Each character is looked at once, so the ampersands written by the replacements are not
// escaped again. Calling it twice on the same text would show the entities to the reader.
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

// The title is escaped here and used twice, in the head and as the page's main heading; the body
// must already be HTML. All three values go into one arg call, which does not search inserted text
// for markers, so a body containing %1 stays as it is.
QString HtmlPage::document(const QString& title, const QString& body)
{
    return u"<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
           u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           u"<title>%1</title>\n<style>%2</style>\n</head>\n<body>\n<main>\n<h1>%1</h1>\n%3\n</main>\n"
           u"</body>\n</html>\n"_s.arg(escape(title), sizes() + Style, body);
}

OutgoingResponse HtmlPage::response(const QString& title, const QString& body, int status)
{
    OutgoingResponse response = OutgoingResponse::html(document(title, body), status);
    // Pages are small and personal: never let a proxy or the web view reuse them.
    return response.withHeader("Cache-Control", "no-store");
}

// A whole page with a single message, used for errors as well. The text is plain and may contain
// line breaks, which paragraph() keeps.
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
    // Escaping has to come before the line breaks are inserted; the other way round, the break
    // tags would appear as text.
    QString escaped = escape(text);
    escaped.replace(u'\n', u"<br>"_s);
    return u"<p>%1</p>"_s.arg(escaped);
}

// Both parts are escaped, so a value cannot carry markup such as a badge or a link.
QString HtmlPage::row(const QString& label, const QString& value)
{
    return u"<div class=\"row\"><span class=\"label\">%1</span><span class=\"value\">%2</span></div>"_s.arg(
        escape(label), escape(value));
}

// Inserts its content unchanged: callers must escape any plain text before passing it in.
QString HtmlPage::card(const QString& inner)
{
    return u"<section class=\"card\">%1</section>"_s.arg(inner);
}

QString HtmlPage::error(const QString& text)
{
    return u"<div class=\"error\">%1</div>"_s.arg(escape(text));
}

// The name also serves as the element's id, which ties the label to the field, so a name may occur
// only once per page. The value fills the field in advance and may be any text, since it is
// escaped for the quoted attribute.
QString HtmlPage::input(const QString& name, const QString& label, const QString& value, const QString& type)
{
    return u"<label for=\"%1\">%2</label><input id=\"%1\" name=\"%1\" type=\"%3\" value=\"%4\">"_s.arg(
        escape(name), escape(label), escape(type), escape(value));
}

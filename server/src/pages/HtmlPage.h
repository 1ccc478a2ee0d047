#pragma once

#include "http/OutgoingResponse.h"

#include <QString>

// The frame of every web page the server shows: UTF-8, Simplified Chinese, laid
// out for a phone. Callers build the body from escape()d texts only.
class HtmlPage {
public:
    static QString escape(const QString& text);
    static QString document(const QString& title, const QString& body);
    static OutgoingResponse response(const QString& title, const QString& body, int status = 200);
    // A page with one heading and one paragraph.
    static OutgoingResponse notice(const QString& title, const QString& text, int status = 200);

    // Small building blocks, all escaping their texts.
    static QString heading(const QString& text);
    static QString paragraph(const QString& text);
    static QString row(const QString& label, const QString& value);
    static QString card(const QString& inner);
    static QString error(const QString& text);
    static QString input(const QString& name, const QString& label, const QString& value = {},
                         const QString& type = QStringLiteral("text"));
};

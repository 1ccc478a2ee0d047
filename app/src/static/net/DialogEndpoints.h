#pragma once

#include "AcceptedReply.h"
#include "DialogReplies.h"
#include "TypedReply.h"
#include "static/GetNetData.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The patient dialog's scripts: message pages and the three kinds of message.
// `uid` is the patient's id; `ok` receives the reply parsed (DialogReplies.h).
class DialogEndpoints {
public:
    using Fail = GetNetData::Fail;

    DialogEndpoints() = delete;

    // message_history.php: page `page` (from 1) of messages before `before`, newest first; overlay on.
    static void messageHistoryOlder(const QString& uid, const QDateTime& before, int page, Lifetime context,
                                    ReplyOk<MessageHistoryReply> ok, Fail fail = {});
    // message_history.php: page `page` (from 1) of messages from `after` on, newest first; no overlay (polled).
    static void messageHistoryNewer(const QString& uid, const QDateTime& after, int page, Lifetime context,
                                    ReplyOk<MessageHistoryReply> ok, Fail fail = {});
    // add_message_text.php
    static void addMessageText(const QString& uid, const QString& text, Lifetime context, ReplyOk<AcceptedReply> ok,
                               Fail fail = {});
    // add_message_voice.php: one MP3 recording as the raw body.
    static void addMessageVoice(const QString& uid, const QByteArray& mp3, Lifetime context, ReplyOk<AcceptedReply> ok,
                                Fail fail = {});
    // add_message_picture.php: one JPEG picture as the raw body.
    static void addMessagePicture(const QString& uid, const QByteArray& jpeg, Lifetime context,
                                  ReplyOk<AcceptedReply> ok, Fail fail = {});

private:
    static void history(const FormFields& fields, Overlay overlay, Lifetime context, ReplyOk<MessageHistoryReply> ok,
                        Fail fail);
    static void upload(const QString& url, const QString& uid, const QByteArray& body, Lifetime context,
                       ReplyOk<AcceptedReply> ok, Fail fail);
    static QString timeText(const QDateTime& time);
};

#pragma once

#include "AcceptedReply.h"
#include "ConsultReplies.h"
#include "TypedReply.h"
#include "static/GetNetData.h"

#include <QString>

// Consultation tab, question square and word-library scripts.
class ConsultEndpoints {
public:
    using Fail = GetNetData::Fail;

    ConsultEndpoints() = delete;

    // doctor_message.php: patients who left messages, whole list.
    static void doctorMessage(Lifetime context, ReplyOk<ConsultReplies::PatientList> ok, Fail fail = {},
                              Overlay overlay = Overlay::Show);
    // tab_list.php: the question square's tabs.
    static void tabList(Lifetime context, ReplyOk<ConsultReplies::TabList> ok, Fail fail = {},
                        Overlay overlay = Overlay::Show);
    // question_list.php: one page of 20 of a tab, without overlay (paged by pulling).
    static void questionList(qint64 tabid, int page, Lifetime context, ReplyOk<ConsultReplies::QuestionPage> ok,
                             Fail fail = {});
    // question_details.php: the question with its pictures and answers.
    static void questionDetails(qint64 id, Lifetime context, ReplyOk<ConsultReplies::QuestionDetails> ok,
                                Fail fail = {});
    // doctor_question_answer.php
    static void answerQuestion(qint64 qid, const QString& answer, Lifetime context, ReplyOk<AcceptedReply> ok,
                               Fail fail = {});
    // add_database.php: a word-library entry.
    static void addDatabase(const QString& title, const QString& content, Lifetime context, ReplyOk<AcceptedReply> ok,
                            Fail fail = {});
};

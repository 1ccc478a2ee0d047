#pragma once

#include <QJsonObject>

class ScriptCall;

// The public question square and the word library: tab_list.php,
// question_list.php, question_details.php, doctor_question_answer.php,
// add_database.php.
class QuestionScripts {
public:
    static QJsonObject tabs(ScriptCall& call);
    static QJsonObject list(ScriptCall& call);
    static QJsonObject details(ScriptCall& call);
    static QJsonObject answer(ScriptCall& call);
    static QJsonObject addWord(ScriptCall& call);
};

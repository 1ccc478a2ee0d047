#pragma once

#include <QSet>
#include <QString>

// One copy of each text that many rows repeat (the writers' names and photo addresses): rows
// made from separately parsed replies would otherwise each hold a copy of their own.
class TextPool {
public:
    // The pool's copy of `text`, shared rather than copied; an unseen text joins the pool.
    [[nodiscard]] QString shared(const QString& text);

private:
    QSet<QString> m_texts;
};

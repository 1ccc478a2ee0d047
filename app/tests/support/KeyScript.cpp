/*
 * Sends a string to a window key by key, looking each character up in a small table of Enter
 * variants.
 */
#include "KeyScript.h"

#include <QTest>
#include <QWindow>

#include <algorithm>

namespace {

struct EnterKey {
    QChar mark;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const EnterKey EnterKeys[] = {
    {QChar(0x23CE), Qt::Key_Return, Qt::NoModifier},
    {QChar(0x21E7), Qt::Key_Return, Qt::ShiftModifier},
    {QChar(0x2303), Qt::Key_Return, Qt::ControlModifier},
    {QChar(0x2324), Qt::Key_Enter, Qt::KeypadModifier},
};

} // namespace

void typeKeyScript(QWindow& window, const QString& script)
{
    for (const QChar c : script) {
        const auto* enter =
            std::find_if(std::begin(EnterKeys), std::end(EnterKeys), [c](const EnterKey& k) { return k.mark == c; });
        // A marked character becomes a real key with its modifiers; others carry only their text
        // under an unknown key code. "a⏎" thus gives the text "a", then Return.
        if (enter != std::end(EnterKeys))
            QTest::keyClick(&window, enter->key, enter->modifiers);
        else
            QTest::sendKeyEvent(QTest::Click, &window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

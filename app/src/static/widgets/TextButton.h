#pragma once

#include <QColor>
#include <QString>

#include <functional>

class Label;
class Node;
class Rect;
class TouchArea;

// A rounded face with a centred caption that opens on a tap by the rule of
// buttons (TapTest::Rule::Button). The touch area is what callers switch on
// and off; the face and caption are its children.
class TextButton {
public:
    TextButton() = delete;

    struct Look {
        double width;
        double height;
        QColor fill;
        QColor textColor;
        double fontSize;
        double radius;
    };

    // Builds the button in `parent` at (0, 0) and returns its touch area.
    static TouchArea* make(Node* parent, const QString& caption, const Look& look, std::function<void()> onTap);
    // Dims or restores a button made by make() and switches its touches to match.
    static void setEnabled(TouchArea* button, bool enabled);
};

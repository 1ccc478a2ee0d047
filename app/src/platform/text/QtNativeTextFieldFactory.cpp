/*
 * Builds text fields from one QML source that is compiled on first use and then kept. create()
 * instantiates the box, reaches the inner input through the box's alias and hands both to a
 * QtNativeTextField, whose destructor deletes the box.
 */
#include "QtNativeTextFieldFactory.h"

#include "QtNativeTextField.h"
#include "display/QuickPrimitives.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace {
const char* const FieldSource = R"(
import QtQuick
Rectangle {
    property alias input: input
    property string accessibleName
    color: "white"
    radius: height / 6
    // A text scrolled past an end stops at the margins, not half a glyph into them.
    Item {
        anchors.fill: parent
        anchors.leftMargin: input.font.pixelSize / 3
        anchors.rightMargin: input.font.pixelSize / 3
        clip: true
        TextInput {
            id: input
            anchors.fill: parent
            verticalAlignment: TextInput.AlignVCenter
            selectByMouse: true
            color: "#333333"
            font.family: "Noto Sans CJK SC"
            passwordCharacter: "\u2022"
            Accessible.role: Accessible.EditableText
            Accessible.name: accessibleName
        }
    }
    // The margins give the keys to the input too, on the press as the input itself does.
    TapHandler { onPressedChanged: if (pressed) input.forceActiveFocus() }
}
)";
} // namespace

QQmlComponent* QtNativeTextFieldFactory::component()
{
    // The pointer clears itself when the engine deletes the component, so the next call compiles
    // the source again.
    if (!m_component) {
        m_component = new QQmlComponent(QuickPrimitives::engine(), QuickPrimitives::engine());
        m_component->setData(FieldSource, QUrl());
        // qFatal ends the program, so a component with errors is never returned to create().
        if (m_component->isError())
            qFatal("text field: %s", qPrintable(m_component->errorString()));
    }
    return m_component;
}

NativeTextField* QtNativeTextFieldFactory::create(QObject* owner)
{
    auto* box = qobject_cast<QQuickItem*>(component()->create());
    // The field deletes the box itself, so the QML garbage collector must not do it first.
    QQmlEngine::setObjectOwnership(box, QQmlEngine::CppOwnership);
    auto* input = box->property("input").value<QQuickItem*>();
    return new QtNativeTextField(box, input, owner);
}

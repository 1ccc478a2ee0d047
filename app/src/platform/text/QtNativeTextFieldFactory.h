#pragma once

#include "NativeTextField.h"

#include <QPointer>

class QQmlComponent;

// Makes Qt Quick text fields through the display primitives' QML engine.
class QtNativeTextFieldFactory : public NativeTextFieldFactory {
    Q_OBJECT
public:
    NativeTextField* create(QObject* owner) override;

private:
    QQmlComponent* component();

    QPointer<QQmlComponent> m_component; // the engine owns it and may go first
};

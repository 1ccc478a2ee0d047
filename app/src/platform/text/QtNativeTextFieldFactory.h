#pragma once

#include "NativeTextField.h"

class QQmlComponent;

// Makes Qt Quick text fields through the display primitives' QML engine.
class QtNativeTextFieldFactory : public NativeTextFieldFactory {
    Q_OBJECT
public:
    NativeTextField* create(QObject* owner) override;

private:
    QQmlComponent* component();

    QQmlComponent* m_component = nullptr;
};

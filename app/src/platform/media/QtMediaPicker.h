#pragma once

#include "MediaPicker.h"

#include <QPointer>

class QQmlComponent;
class QWindow;

// The platform's pickers. The gallery is Qt Quick Dialogs' FileDialog opened
// on the pictures location: the system's own picker where it has one (the
// photo library on iOS, the document picker on Android), Qt's drawn dialog
// over `window` on a desktop. The camera is decided per system
// (QtMediaPicker_<system>.cpp). The dialog's QML lives here with the adapter.
class QtMediaPicker : public MediaPicker {
    Q_OBJECT
public:
    explicit QtMediaPicker(QWindow* window);
    ~QtMediaPicker() override;

    bool isAvailable(Source source) const override;
    void launch(Source source, Lifetime context, Done done) override;

private slots:
    void galleryAccepted();
    void galleryRejected();

private:
    [[nodiscard]] bool hasCamera() const;
    void launchCamera();
    [[nodiscard]] static QString startFolder();
    [[nodiscard]] QQmlComponent* galleryComponent() const;
    void openGallery();
    void closeGallery();
    // Hands `result` to the waiting caller once, after the current event.
    void finish(const MediaPicker::Result& result);

    QPointer<QWindow> m_window;
    mutable QQmlComponent* m_component = nullptr;
    QPointer<QObject> m_dialog;
    Lifetime m_context = Lifetime::ended();
    Done m_done;
};

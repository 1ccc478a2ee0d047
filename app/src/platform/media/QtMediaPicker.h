#pragma once

#include "MediaPicker.h"

#include <QPointer>

class QQmlComponent;
class QWindow;

// The platform's pickers. On the phones the gallery is Qt Quick Dialogs'
// FileDialog opened on the pictures location, which is the system's own picker
// (the photo library on iOS, the document picker on Android). On a desktop it is
// the app's own picture sheet when one is set (setDesktopSheet), else Qt's drawn
// dialog over `window`. The camera and the gallery are decided per system
// (QtMediaPicker_<system>.cpp). The dialog's QML lives here with the adapter.
class QtMediaPicker : public MediaPicker {
    Q_OBJECT
public:
    // Opens a sheet on `folder` that reports once through `done`; returns what closes it
    // without a report (a second launch, the picker going away).
    using Sheet = std::function<std::function<void()>(const QString& folder, Done done)>;

    explicit QtMediaPicker(QWindow* window);
    ~QtMediaPicker() override;

    // Sets the desktop's gallery; the phones ignore it and keep the system picker.
    void setDesktopSheet(Sheet sheet) { m_sheet = std::move(sheet); }

    bool isAvailable(Source source) const override;
    void launch(Source source, Lifetime context, Done done) override;

private slots:
    void galleryAccepted();
    void galleryRejected();

private:
    [[nodiscard]] bool hasCamera() const;
    void launchCamera();
    [[nodiscard]] bool hasGallery() const;
    void openGallery();
    [[nodiscard]] bool canOpenFileDialog() const;
    void openFileDialog();
    void openSheet();
    [[nodiscard]] static QString startFolder();
    [[nodiscard]] QQmlComponent* galleryComponent() const;
    void closeGallery();
    // Hands `result` to the waiting caller once, after the current event.
    void finish(const MediaPicker::Result& result);

    QPointer<QWindow> m_window;
    mutable QQmlComponent* m_component = nullptr;
    QPointer<QObject> m_dialog;
    Sheet m_sheet;
    std::function<void()> m_closeSheet;
    Lifetime m_context = Lifetime::ended();
    Done m_done;
};

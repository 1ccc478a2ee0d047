/*
 * Lets the user pick one picture from the camera or the gallery, the latter through a QML file
 * dialog or a sheet supplied as a function. A launch stores its callback and context, and the ways
 * it can end meet in finish(), which empties the callback and queues the report. Closing the
 * gallery is separate from finishing, so an open dialog or sheet can be taken down without
 * reporting anything.
 */
#include "QtMediaPicker.h"

#include "display/QuickPrimitives.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWindow>

namespace {
// Picture files only; the platform pickers that browse a photo library ignore the filter.
const char* const kGalleryQml = R"qml(import QtQuick
import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.OpenFile
    nameFilters: ["图片 (*.jpg *.jpeg *.png *.bmp *.gif *.webp)"]
})qml";
} // namespace

// The first pictures location that exists, else the home folder.
QString QtMediaPicker::startFolder()
{
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::PicturesLocation))
        if (QDir(folder).exists())
            return folder;
    return QDir::homePath();
}

QtMediaPicker::QtMediaPicker(QWindow* window) : m_window(window) {}

QtMediaPicker::~QtMediaPicker()
{
    closeGallery();
    delete m_component;
}

bool QtMediaPicker::isAvailable(Source source) const
{
    if (source == Source::Camera)
        return hasCamera();
    return hasGallery();
}

bool QtMediaPicker::canOpenFileDialog() const
{
    // The window is tested first, so without one the component is not even built.
    return m_window && galleryComponent()->isReady();
}

void QtMediaPicker::launch(Source source, Lifetime context, Done done)
{
    // One picker at a time: the one still open ends as a cancel.
    if (m_done)
        finish({Outcome::Cancelled, {}});
    closeGallery();
    // The earlier launch has to be finished before this, since its report is guarded by its own
    // context.
    m_context = context;
    m_done = std::move(done);
    if (!isAvailable(source)) {
        finish({Outcome::Failed, {}});
        return;
    }
    if (source == Source::Camera)
        launchCamera();
    else
        openGallery();
}

QQmlComponent* QtMediaPicker::galleryComponent() const
{
    if (!m_component) {
        m_component = new QQmlComponent(QuickPrimitives::engine());
        m_component->setData(kGalleryQml, QUrl());
    }
    return m_component;
}

void QtMediaPicker::openFileDialog()
{
    QObject* dialog = galleryComponent()->create();
    if (!dialog) {
        finish({Outcome::Failed, {}});
        return;
    }
    // Keeps the QML engine's garbage collector from deleting the dialog; closeGallery() does that.
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    m_dialog = dialog;
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(startFolder()));
    dialog->setProperty("parentWindow", QVariant::fromValue(m_window.data()));
    // The dialog's type comes from QML and is known here only as a QObject, so the signals are
    // connected by name.
    connect(dialog, SIGNAL(accepted()), this, SLOT(galleryAccepted()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(galleryRejected()));
    QMetaObject::invokeMethod(dialog, "open");
}

void QtMediaPicker::galleryAccepted()
{
    // Read before closeGallery(), which clears the dialog pointer.
    const QUrl picked = m_dialog ? m_dialog->property("selectedFile").toUrl() : QUrl();
    closeGallery();
    // A content address (Android) is opened by QFile as it stands.
    const QString file = picked.isLocalFile() ? picked.toLocalFile() : picked.toString();
    finish(file.isEmpty() ? Result{Outcome::Failed, {}} : Result{Outcome::Picked, file});
}

void QtMediaPicker::galleryRejected()
{
    closeGallery();
    finish({Outcome::Cancelled, {}});
}

void QtMediaPicker::openSheet()
{
    m_closeSheet = m_sheet(startFolder(), [this](const Result& result) {
        // The sheet has already answered, so its closer is dropped and a later closeGallery() does
        // not call it.
        m_closeSheet = {};
        finish(result);
    });
}

void QtMediaPicker::closeGallery()
{
    // The member is emptied before the call, so a closer that leads back here is not run twice.
    if (auto close = std::exchange(m_closeSheet, {}))
        close();
    if (!m_dialog)
        return;
    // No accept or reject from the closing dialog may reach a later launch. Deletion is deferred
    // because this can run inside the dialog's own signal.
    m_dialog->disconnect(this);
    m_dialog->deleteLater();
    m_dialog = nullptr;
}

void QtMediaPicker::finish(const MediaPicker::Result& result)
{
    // Taking the callback out makes a second finish() for the same launch do nothing.
    Done done = std::exchange(m_done, {});
    if (!done)
        return;
    // Reported from the event loop: the caller never hears back inside its own launch().
    QTimer::singleShot(0, this, m_context.guard([done = std::move(done), result] { done(result); }));
    m_context = Lifetime::ended();
}

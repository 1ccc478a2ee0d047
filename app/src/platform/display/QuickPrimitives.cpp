/*
 * Builds Qt Quick items from short QML sources and serves in-memory pictures to them. build()
 * compiles each source once and creates items from the kept component; engine() makes the one
 * engine and its picture provider on first use. registerImage() and releaseImage() add and drop
 * pictures by address. The engine, provider and component map are shared globals that
 * releaseEngine() resets together.
 */
#include "QuickPrimitives.h"

#include "UiFont.h"

#include <QHash>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>

#include <utility>

// The icons live in the static platform library; its resources must be
// registered by hand before the first picture asks for them.
static void initPlatformResources()
{
    // The macro declares a function of the global namespace, so it has to be expanded outside any
    // namespace.
    Q_INIT_RESOURCE(resources);
}

namespace {

// Pictures held in memory, served to image items under image://memory/<id>.
class MemoryImageProvider : public QQuickImageProvider {
public:
    MemoryImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString& id, QSize* size, const QSize&) override
    {
        // Qt can request images from its loading thread while add() and remove() run elsewhere, so
        // all three lock the map.
        QMutexLocker lock(&m_mutex);
        // An unknown or removed id yields a null image. The copy shares its pixels and stays valid
        // if the entry is removed afterwards.
        const QImage image = m_images.value(id);
        if (size)
            *size = image.size();
        return image;
    }
    QString add(const QImage& image)
    {
        QMutexLocker lock(&m_mutex);
        // Ids only count up within one provider, so a picture Qt has cached under one address is
        // not mistaken for a later one.
        const QString id = QString::number(++m_next);
        m_images.insert(id, image);
        return id;
    }
    void remove(const QString& id)
    {
        QMutexLocker lock(&m_mutex);
        m_images.remove(id);
    }

private:
    QMutex m_mutex;
    QHash<QString, QImage> m_images;
    quint64 m_next = 0;
};

// Made on first use; the engine owns the provider, and the components are its children.
QQmlEngine* g_engine = nullptr;
MemoryImageProvider* g_memory = nullptr;
// Keyed by the pointer, not by the characters: a source must keep the same address from call to
// call, or it is compiled again.
QHash<const char*, QQmlComponent*> g_components;

QQuickItem* build(const char* source)
{
    // A reference into the map: a new key starts as null, and the assignment below stores the
    // component.
    QQmlComponent*& component = g_components[source];
    if (!component) {
        component = new QQmlComponent(QuickPrimitives::engine(), QuickPrimitives::engine());
        // Adds the import line that the sources leave out. A source that does not compile ends the
        // program.
        component->setData(QByteArray("import QtQuick\n") + source, QUrl());
        if (component->isError())
            qFatal("display primitive: %s", qPrintable(component->errorString()));
    }
    auto* item = qobject_cast<QQuickItem*>(component->create());
    // Keeps the QML garbage collector from deleting the item, whose lifetime is left to C++.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

} // namespace

QQmlEngine* QuickPrimitives::engine()
{
    if (!g_engine) {
        initPlatformResources();
        g_engine = new QQmlEngine();
        g_memory = new MemoryImageProvider();
        g_engine->addImageProvider(QStringLiteral("memory"), g_memory);
    }
    return g_engine;
}

void QuickPrimitives::releaseEngine()
{
    g_components.clear();
    // From here on releaseImage() does nothing, so a late release cannot reach the provider that
    // dies with the engine.
    g_memory = nullptr;
    if (!g_engine)
        return;
    // The components (ours and the adapters') go while their engine is whole.
    qDeleteAll(g_engine->findChildren<QQmlComponent*>(Qt::FindDirectChildrenOnly));
    // g_engine is null before the destructor runs, so nothing called from there sees the dying
    // engine.
    delete std::exchange(g_engine, nullptr);
}

QQuickItem* QuickPrimitives::rectangle()
{
    return build("Rectangle { color: \"transparent\"; antialiasing: true }");
}

QQuickItem* QuickPrimitives::text()
{
    // Static so that constData() returns the same pointer each time, as the map in build() needs.
    // The font family is therefore read only once.
    static const QByteArray source = "Text { textFormat: Text.PlainText; font.family: \"" + UiFont::family().toUtf8() +
                                     "\"; renderType: Text.QtRendering }";
    return build(source.constData());
}

QQuickItem* QuickPrimitives::image()
{
    return build("Image { asynchronous: true; cache: true; smooth: true; fillMode: Image.Stretch }");
}

QQuickItem* QuickPrimitives::flipItem()
{
    // Turns the item about a horizontal axis through the flip origin; at 90 degrees it is seen
    // edge-on.
    return build("Item { id: root; property real flip: 0; property real flipOriginX: 0; property real flipOriginY: 0; "
                 "transform: Rotation { axis { x: 1; y: 0; z: 0 } angle: root.flip; "
                 "origin.x: root.flipOriginX; origin.y: root.flipOriginY } }");
}

// The placeholder also checks preeditText, so it hides while an input method is composing text
// that is not yet committed.
QQuickItem* QuickPrimitives::textEntry(bool multiLine)
{
    // Both inputs show their text as typed: TextInput knows no markup, the TextEdit is told plain text.
    static const char* const singleLine =
        "Item { id: root; property alias input: input; property alias placeholder: placeholder; "
        "height: input.implicitHeight; "
        "TextInput { id: input; width: root.width; clip: true; selectByMouse: true; "
        "font.family: \"Noto Sans CJK SC\"; renderType: TextInput.QtRendering } "
        "Text { id: placeholder; width: root.width; textFormat: Text.PlainText; elide: Text.ElideRight; "
        "font: input.font; renderType: Text.QtRendering; "
        "visible: input.length === 0 && input.preeditText.length === 0 } }";
    static const char* const severalLines =
        "Item { id: root; property alias input: input; property alias placeholder: placeholder; "
        "height: input.implicitHeight; "
        "TextEdit { id: input; width: root.width; textFormat: TextEdit.PlainText; wrapMode: TextEdit.Wrap; "
        "selectByMouse: true; font.family: \"Noto Sans CJK SC\"; renderType: TextEdit.QtRendering } "
        "Text { id: placeholder; width: root.width; textFormat: Text.PlainText; elide: Text.ElideRight; "
        "font: input.font; renderType: Text.QtRendering; "
        "visible: input.length === 0 && input.preeditText.length === 0 } }";
    return build(multiLine ? severalLines : singleLine);
}

QString QuickPrimitives::registerImage(const QImage& image)
{
    // Called for its side effect: g_memory exists only after the engine does.
    engine();
    return QStringLiteral("image://memory/") + g_memory->add(image);
}

void QuickPrimitives::releaseImage(const QString& address)
{
    if (g_memory && address.startsWith(QStringLiteral("image://memory/")))
        g_memory->remove(address.mid(15));
}

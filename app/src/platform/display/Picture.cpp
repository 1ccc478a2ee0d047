/*
 * Shows a picture through a Qt Quick image item whose properties are set by name. An address goes
 * to the item in setSource(), and an in-memory image is first registered to get one. The item's
 * status then comes back through onStatusChanged() as loaded() or failed(). The box, the source
 * and the decode bound all decide the decoding size, so their setters rerun applySourceSize().
 */
#include "Picture.h"

#include "QuickPrimitives.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

namespace {
// These numbers match Qt's QQuickImageBase::Status, since the status property is read as a plain
// int.
enum QmlImageStatus { Null = 0, Ready = 1, Loading = 2, Error = 3 };
}

Picture::Picture(Node* parent) : Node(QuickPrimitives::image(), parent)
{
    watchStatus();
}

Picture::Picture(const QUrl& source, double w, double h, Node* parent) : Picture(parent)
{
    setSize(w, h);
    setSource(source);
}

Picture::~Picture()
{
    QuickPrimitives::releaseImage(m_source.toString());
}

void Picture::watchStatus()
{
    connect(item(), SIGNAL(statusChanged(QQuickImageBase::Status)), this, SLOT(onStatusChanged()));
}

void Picture::onStatusChanged()
{
    const int status = item()->property("status").toInt();
    if (status == Ready) {
        // Without a set size, localBounds() follows the implicit size, which is known only now.
        notifyBoundsChanged();
        emit loaded();
    } else if (status == Error) {
        emit failed();
    }
}

void Picture::setSource(const QUrl& url)
{
    QuickPrimitives::releaseImage(m_source.toString());
    m_source = url;
    // Set ahead of the source, so that loading starts at the right size instead of decoding twice.
    applySourceSize();
    // Bundled icons and in-memory pictures show at once; only remote ones load in the background.
    const QString scheme = url.scheme();
    const bool local = scheme == QLatin1String("qrc") || scheme == QLatin1String("image") || url.isLocalFile();
    item()->setProperty("asynchronous", !local);
    item()->setProperty("source", url);
}

// An SVG with a box ignores the decode bound: 24 × 20.3 units ask for 48 × 41 pixels.
void Picture::applySourceSize()
{
    // Vector icons are rendered at the size they are shown; bitmaps keep their pixels unless bounded.
    if (m_source.path().endsWith(QLatin1String(".svg")) && m_w > 0 && m_h > 0)
        item()->setProperty("sourceSize", QSize(int(std::ceil(m_w * 2)), int(std::ceil(m_h * 2))));
    else if (!m_decodeBound.isEmpty())
        item()->setProperty("sourceSize", devicePixels(m_decodeBound));
}

QSize Picture::devicePixels(QSizeF units) const
{
    // Mapping to the scene brings in the scale of the ancestors: 100 × 50 units under a scale of
    // 2, on a screen of ratio 1.5, need 300 × 150 pixels.
    const QSizeF onScreen = item()->mapRectToScene(QRectF(QPointF(), units)).size();
    const double ratio = item()->window() ? item()->window()->effectiveDevicePixelRatio() : 1.0;
    return QSize(int(std::ceil(onScreen.width() * ratio)), int(std::ceil(onScreen.height() * ratio)));
}

void Picture::setDecodeBound(double w, double h)
{
    m_decodeBound = QSizeF(w, h);
    applySourceSize();
}

void Picture::setImage(const QImage& image)
{
    setSource(QUrl(QuickPrimitives::registerImage(image)));
    // The first image sizes an unsized picture; later ones are shown in that same box.
    if (m_w <= 0 && m_h <= 0)
        setSize(image.width(), image.height());
}

void Picture::setSize(double w, double h)
{
    m_w = w;
    m_h = h;
    item()->setSize(QSizeF(w, h));
    applySourceSize();
    notifyBoundsChanged();
}

void Picture::setFill(Fill f)
{
    const int mode = f == Fill::Stretch ? 0 : f == Fill::Fit ? 1 : 2; // Image.Stretch/PreserveAspectFit/Crop
    item()->setProperty("fillMode", mode);
    // A cropped picture is drawn larger than its box: only the box shows.
    item()->setClip(f == Fill::Crop);
}

bool Picture::isReady() const
{
    return item()->property("status").toInt() == Ready;
}

QSize Picture::naturalSize() const
{
    return QSize(int(item()->implicitWidth()), int(item()->implicitHeight()));
}

QRectF Picture::localBounds() const
{
    if (m_w > 0 || m_h > 0)
        return QRectF(0, 0, m_w, m_h);
    return QRectF(0, 0, item()->implicitWidth(), item()->implicitHeight());
}

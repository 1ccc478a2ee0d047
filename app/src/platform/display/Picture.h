#pragma once

#include "Node.h"

#include <QImage>
#include <QUrl>

// A bitmap from an address (http, file or qrc; SVG icons included) or from an
// image in memory. Loading from an address is asynchronous and cached; a
// picture that fails to load stays empty and reports failed().
class Picture : public Node {
    Q_OBJECT
public:
    // Crop fills the box keeping the picture's aspect, cut to the box.
    enum class Fill { Stretch, Fit, Crop };

    explicit Picture(Node* parent = nullptr);
    Picture(const QUrl& source, double w, double h, Node* parent = nullptr);
    ~Picture() override;

    void setSource(const QUrl& url);
    QUrl source() const { return m_source; }
    void setImage(const QImage& image);
    void setSize(double w, double h);
    void setFill(Fill f);
    // Decodes a bitmap no larger than fits in `w` × `h` (in this node's units, as drawn on
    // the screen), keeping its aspect and never enlarging it: a thumbnail holds the pixels it
    // shows, not the whole picture. Set before the source.
    void setDecodeBound(double w, double h);
    bool isReady() const;
    QSize naturalSize() const;

    QRectF localBounds() const override;

signals:
    void loaded();
    void failed();

private slots:
    void onStatusChanged();

private:
    void watchStatus();
    void applySourceSize();
    // A size in this node's units as pixels of the screen it is drawn on.
    [[nodiscard]] QSize devicePixels(QSizeF units) const;
    QUrl m_source;
    double m_w = 0, m_h = 0;
    QSizeF m_decodeBound;
};

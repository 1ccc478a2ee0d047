/*
 * Checks how getZoomDraw scales a picture into a target of fixed size, either whole with
 * transparent bands or filling the target with the overflow cut off. A two-coloured source makes
 * position and orientation readable from single pixels. Further tests cover a source handed over
 * by move and a null source.
 */
#include "static/GlobalConstant.h"

#include <QImage>
#include <QtTest>

// A picture of two halves, red left and blue right, shows where scaling put it.
static QImage halves(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, x < w / 2 ? QColor(Qt::red) : QColor(Qt::blue));
    return image;
}

class TestZoomDraw : public QObject {
    Q_OBJECT
private slots:
    void geometry_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QRect>("covered"); // where the picture lands
        // Fitting takes the smaller scale: min(100/200, 100/100) = 0.5 gives 100 x 50, and (100 -
        // 50) / 2 = 25 is the top band.
        QTest::newRow("wide picture fits with bands above and below")
            << QSize(200, 100) << QSize(100, 100) << true << QRect(0, 25, 100, 50);
        // Filling takes the larger scale, 1, so the picture stays 200 wide and loses 50 columns on
        // each side.
        QTest::newRow("wide picture fills and is cut at the sides")
            << QSize(200, 100) << QSize(100, 100) << false << QRect(0, 0, 100, 100);
        QTest::newRow("tall picture fits with bands at the sides")
            << QSize(100, 400) << QSize(200, 200) << true << QRect(75, 0, 50, 200);
        QTest::newRow("small picture is enlarged to fit")
            << QSize(10, 10) << QSize(720, 1280) << true << QRect(0, 280, 720, 720);
    }

    void geometry()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, target);
        QFETCH(bool, full);
        QFETCH(QRect, covered);
        const QImage out =
            GlobalConstant::getZoomDraw(halves(source.width(), source.height()), target.width(), target.height(), full);
        QCOMPARE(out.size(), target);
        QVERIFY(out.hasAlphaChannel());
        const QPoint inside = covered.center();
        QCOMPARE(qAlpha(out.pixel(inside)), 255);
        // Samples two pixels outside the edge, leaving room for smoothing there. A picture that
        // starts at 0 has no band to sample.
        if (covered.top() > 1)
            QCOMPARE(qAlpha(out.pixel(inside.x(), covered.top() - 2)), 0);
        if (covered.left() > 1)
            QCOMPARE(qAlpha(out.pixel(covered.left() - 2, inside.y())), 0);
        // Centred: the left half stays left of the middle.
        QCOMPARE(out.pixelColor(covered.left() + 2, inside.y()).red(), 255);
        // QRect::right() is left + width - 1, the last covered column, so this samples just inside
        // the edge.
        QCOMPARE(out.pixelColor(covered.right() - 2, inside.y()).blue(), 255);
    }

    void movedSourceIsReleased()
    {
        QImage source = halves(64, 32);
        const QImage out = GlobalConstant::getZoomDraw(std::move(source), 32, 32, true);
        // Holds only if the function really takes the image over; a const reference parameter
        // would leave the source intact.
        QVERIFY(source.isNull());
        QCOMPARE(out.size(), QSize(32, 32));
    }

    void emptySourceGivesTransparentPicture()
    {
        // A null image has size 0 x 0, so no scale can be derived from it; the result still has
        // the requested size.
        const QImage out = GlobalConstant::getZoomDraw(QImage(), 40, 30, true);
        QCOMPARE(out.size(), QSize(40, 30));
        QCOMPARE(qAlpha(out.pixel(20, 15)), 0);
    }
};

QTEST_MAIN(TestZoomDraw)
#include "tst_zoom_draw.moc"

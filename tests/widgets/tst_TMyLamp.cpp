/*
 * Renders the lamp widget into an image to check that each picture number shows its assigned
 * colour and that blinking alternates the shown colour and ends on the lit colour.
 */
#include "widgets/TMyLamp.h"

#include <QImage>
#include <QTest>

class TstMyLamp : public QObject {
    Q_OBJECT
private:
    // Paints the lamp at its size hint onto a white image and samples the pixel 6 from the left at
    // half height, where the picture's colour is expected.
    static QColor centre(TMyLamp& lamp) {
        QImage image(lamp.sizeHint(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        lamp.resize(lamp.sizeHint());
        lamp.render(&image);
        return image.pixelColor(6, lamp.height() / 2);
    }

private Q_SLOTS:
    void picturesShowTheirColours() {
        TMyLamp lamp("RXD");
        lamp.SetPictureColor(1, QColor(0, 200, 0));
        lamp.SetPictureColor(2, QColor(220, 0, 0));
        QVERIFY(centre(lamp).green() < 140); // off: gray
        lamp.SetPicture(1);
        QVERIFY(centre(lamp).green() > 150 && centre(lamp).red() < 120);
        lamp.SetPicture(2);
        QVERIFY(centre(lamp).red() > 150 && centre(lamp).green() < 120);
        lamp.SetPicture(7); // clamped to the last picture
        QCOMPARE(lamp.Picture(), 2);
    }

    void blinkingAlternatesAndStopsLit() {
        TMyLamp lamp;
        lamp.SetLit(true);
        lamp.SetBlinking(true);
        const QColor colFirst = lamp.ShownColor();
        QTRY_VERIFY_WITH_TIMEOUT(lamp.ShownColor() != colFirst, 3000);
        lamp.SetBlinking(false);
        QVERIFY(!lamp.IsBlinking());
        QCOMPARE(lamp.ShownColor(), QColor(0, 206, 0));
    }
};

QTEST_MAIN(TstMyLamp)
#include "tst_TMyLamp.moc"

// The speed graph rendered to an image: lines at the heights their values give, the chart
// moving left, ticks of the scale, the retry box and the clearing of the chart.
#include "widgets/TSpeedDisplay.h"

#include <QTest>

class TstSpeedDisplay : public QObject {
    Q_OBJECT
private:
    static QColor At(const QImage& img, int intX, int intY) { return img.pixelColor(intX, intY); }
    // Rows of column intX that have colour col.
    static QList<int> RowsOf(const QImage& img, int intX, const QColor& col) {
        QList<int> lisRows;
        for (int y = 0; y < img.height(); ++y) {
            if (img.pixelColor(intX, y) == col) {
                lisRows << y;
            }
        }
        return lisRows;
    }

private Q_SLOTS:
    void valuesAreDrawnAtTheirHeights() {
        TSpeedDisplay spd;
        spd.resize(300, 50);
        spd.SetMaxSpeed(100);
        spd.InitialDisplay();
        spd.InsertMarker(50, 20, 100);
        spd.InsertMarker(50, 20, 100);
        const QImage img = spd.grab().toImage();
        // The newest column ends at width - 10; a flat line lies at height - 1 - pixels.
        const int intX = 300 - TSpeedDisplay::kMarkArea - 1;
        QCOMPARE(RowsOf(img, intX, spd.ColorMarker1()), QList<int>{49 - 25});
        QCOMPARE(RowsOf(img, intX, spd.ColorMarker2()), QList<int>{49 - 10});
        QCOMPARE(At(img, intX, 0), QColor(Qt::gray)); // 100 % is the top
        // The current marks at the right edge, in the mark area.
        QCOMPARE(At(img, 300 - 5, 49 - 25), spd.ColorMarker1());
        QCOMPARE(At(img, 300 - 5, 49 - 10), spd.ColorMarker2());
        QCOMPARE(At(img, 300 - 5, 0), spd.ColorMarker3());
        QCOMPARE(At(img, 10, 25), spd.Color()); // nothing drawn far left yet
    }

    void valuesAboveTheScaleAreCapped() {
        TSpeedDisplay spd;
        spd.resize(300, 50);
        spd.SetMaxSpeed(0); // taken as 1
        QCOMPARE(spd.MaxSpeed(), 1);
        spd.InsertMarker(5000, 0, 0);
        const QImage img = spd.SavedImage();
        QCOMPARE(At(img, 300 - TSpeedDisplay::kMarkArea, 0), spd.ColorMarker1());
    }

    void chartMovesLeftAndTicksMarkTheScale() {
        TSpeedDisplay spd;
        spd.resize(300, 50);
        spd.SetMaxSpeed(100);
        spd.InsertMarker(100, 0, 0);
        for (int n = 0; n < 11; ++n) {
            spd.InsertMarker(0, 0, 0);
        }
        const QImage img = spd.SavedImage();
        // The first column (the rise to the top) has moved 11 columns to the left.
        const int intFirst = 300 - TSpeedDisplay::kMarkArea - 11 * TSpeedDisplay::kColumn;
        QCOMPARE(At(img, intFirst, 0), spd.ColorMarker1());
        // The 6th column has a short tick (4 px), the 12th a long one (8 px), top and bottom.
        const int intSixth = 300 - TSpeedDisplay::kNewColumn - 6 * TSpeedDisplay::kColumn;
        QCOMPARE(At(img, intSixth, 3), spd.ColorScale());
        QCOMPARE(At(img, intSixth, 4), spd.Color());
        const int intTwelfth = 300 - TSpeedDisplay::kNewColumn;
        QCOMPARE(At(img, intTwelfth, 7), spd.ColorScale());
        QCOMPARE(At(img, intTwelfth, 8), spd.Color());
        QCOMPARE(At(img, intTwelfth, 49 - 7), spd.ColorScale());
    }

    void retryBoxBelowTheChart() {
        TSpeedDisplay spd;
        spd.resize(300, 50);
        spd.SetShowMarkRetry(true);
        QCOMPARE(spd.DrawHeight(), 40);
        spd.SetMarkRetry(true);
        spd.InsertMarker(0, 0, 0);
        spd.SetMarkRetry(false);
        spd.InsertMarker(0, 0, 0);
        const QImage img = spd.SavedImage();
        const int intNew = 300 - TSpeedDisplay::kNewColumn;
        QCOMPARE(At(img, intNew, 49), QColor(0, 255, 0));
        QCOMPARE(At(img, intNew - TSpeedDisplay::kColumn, 49), QColor(Qt::red));
    }

    void initialDisplayClearsTheChart() {
        TSpeedDisplay spd;
        spd.resize(300, 50);
        spd.SetMaxSpeed(10);
        spd.InsertMarker(5, 5, 50);
        spd.InitialDisplay();
        const QImage img = spd.grab().toImage();
        for (int x = 0; x < img.width(); x += 7) {
            QVERIFY(RowsOf(img, x, spd.Color()).size() >= img.height() - 3);
        }
    }
};

QTEST_MAIN(TstSpeedDisplay)
#include "tst_TSpeedDisplay.moc"

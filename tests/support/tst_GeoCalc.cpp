/*
 * Drives the geographic helpers through their text forms and calculations. These cover readers for
 * APRS, sexagesimal, slash-separated coordinate text, degree-minute lines, comma lines, GPS
 * entries and base-91 positions, along with writers, Maidenhead and QRA locators, distance and
 * bearing, compass names, dew point and wind chill. Several slots chain calls, such as formatting
 * then parsing, or converting a comma line and handing it to ParseDegMinPosition, so one
 * function's output must stay readable by the next. Failure shows as bolValid false or as zero or
 * empty results, and the rows check these explicitly.
 */
#include "support/GeoCalc.h"

#include <QLocale>
#include <QTest>
#include <cmath>
#include <limits>

namespace {
// The absolute tolerance used when a call gives none.
constexpr double kTolerance = 1e-6;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// An absolute difference; a NaN on either side makes the comparison false, so a NaN result fails
// the check.
bool near(double extA, double extB, double extTolerance = kTolerance) {
    return std::fabs(extA - extB) <= extTolerance;
}

// Bearings 359.9999 and 0 are the same direction.
double bearingDifference(double extA, double extB) {
    // std::remainder gives a result in [-180, 180], so 359.9999 against 0 gives -0.0001, which
    // counts as near zero.
    return std::remainder(extA - extB, 360.0);
}
} // namespace

// Evaluates both arguments twice, once for the check and once for the message, so they must have
// no side effects. Values are printed with 12 significant digits.
#define QCOMPARE_NEAR(actual, expected, tolerance)                                                 \
    QVERIFY2(                                                                                      \
        near((actual), (expected), (tolerance)),                                                   \
        qPrintable(                                                                                \
            QStringLiteral("%1 != %2").arg((actual), 0, 'g', 12).arg((expected), 0, 'g', 12)))

class TstGeoCalc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aprsDegMinToDegrees_data() {
        QTest::addColumn<QString>("strText");
        QTest::addColumn<double>("extExpected");
        // The sign belongs to the whole value, so it survives even when the degrees are zero.
        QTest::newRow("negative below one degree") << "-00:30:00" << -0.5;
        QTest::newRow("positive below one degree") << "00:30:00" << 0.5;
        // The third field is hundredths of a minute: 01 and 75 give 1.75 minutes, so the result is
        // -(72 + 1.75 / 60).
        QTest::newRow("longitude west") << "-072:01:75" << -(72.0 + 1.75 / 60.0);
        QTest::newRow("latitude") << "49:03:50" << 49.0 + 3.5 / 60.0;
        QTest::newRow("blanks around") << "  49:03:50 " << 49.0 + 3.5 / 60.0;
        QTest::newRow("plus sign") << "+12:30:00" << 12.5;
        // Every malformed row expects 0.0, the result for text that cannot be read.
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no colon") << "49" << 0.0;
        QTest::newRow("letters in minutes") << "49:0x:50" << 0.0;
        QTest::newRow("letters in degrees") << "4a:03:50" << 0.0;
        QTest::newRow("nothing after colon") << "49:" << 0.0;
        QTest::newRow("only a sign") << "-:30:00" << 0.0;
        // 400 nines in the degrees also give 0, not a huge or infinite value.
        QTest::newRow("huge degrees") << QString(400, QLatin1Char('9')) + ":00:00" << 0.0;
    }
    void aprsDegMinToDegrees() {
        QFETCH(QString, strText);
        QFETCH(double, extExpected);
        QCOMPARE_NEAR(AprsDegMinToDegrees(strText), extExpected, 1e-9);
    }

    void splitAprsPosition_data() {
        QTest::addColumn<QString>("strText");
        QTest::addColumn<QString>("strLat");
        QTest::addColumn<QString>("strLon");
        // Latitude takes two degree digits and longitude three, each split as
        // degrees:minutes:hundredths; S and W become a leading minus.
        QTest::newRow("north west") << "4903.50N/07201.75W"
                                    << "49:03:50"
                                    << "-072:01:75";
        QTest::newRow("south west") << "0030.00S/00015.00W"
                                    << "-00:30:00"
                                    << "-000:15:00";
        QTest::newRow("lower case hemispheres") << "4903.50s/07201.75w"
                                                << "-49:03:50"
                                                << "-072:01:75";
        // Only S and W, in either case, mark the negative hemispheres; any other letter is read as
        // N or E.
        QTest::newRow("other letters are north and east") << "4903.50X/07201.75Y"
                                                          << "49:03:50"
                                                          << "072:01:75";
        // Without a slash, the longitude is empty.
        QTest::newRow("no slash") << "4903.50N"
                                  << "49:03:50"
                                  << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        // Halves shorter than the field widths keep what is there and leave the remaining fields
        // empty.
        QTest::newRow("short halves") << "4/1"
                                      << "4::"
                                      << "1::";
    }
    void splitAprsPosition() {
        QFETCH(QString, strText);
        QFETCH(QString, strLat);
        QFETCH(QString, strLon);
        const TLatLonText recText = SplitAprsPosition(strText);
        QCOMPARE(recText.strLat, strLat);
        QCOMPARE(recText.strLon, strLon);
    }

    // Feeds SplitAprsPosition into AprsDegMinToDegrees, so the split output must be in the form
    // the reader takes.
    void splitAndReadSouthWest() {
        const TLatLonText recText = SplitAprsPosition(QStringLiteral("0030.00S/00015.00W"));
        QCOMPARE(AprsDegMinToDegrees(recText.strLat), -0.5);
        QCOMPARE(AprsDegMinToDegrees(recText.strLon), -0.25);
    }

    void sexagesimalToDegrees_data() {
        QTest::addColumn<QString>("strText");
        QTest::addColumn<double>("extExpected");
        // The fields are degrees, minutes and seconds, and the sign applies to the whole value.
        QTest::newRow("full west") << "-72:1:45" << -(72.0 + 1.0 / 60.0 + 45.0 / 3600.0);
        QTest::newRow("decimal point") << "+49.5" << 49.5;
        QTest::newRow("minutes") << "+49:30" << 49.5;
        QTest::newRow("sign of minus zero") << "-0:30" << -0.5;
        QTest::newRow("trailing rest ignored") << "7:30abc" << 7.5;
        // An unreadable field counts as 0 and reading goes on: 12 + 0 / 60 + 36 / 3600 = 12.01.
        QTest::newRow("unreadable minutes count 0") << "12:xx:36" << 12.01;
        // A number ends at its second point, and anything after the last number read is ignored.
        QTest::newRow("second point ends the number") << "1.5.7" << 1.5;
        QTest::newRow("fraction only") << ".5" << 0.5;
        // Only the first three fields count.
        QTest::newRow("extra parts ignored") << "1:30:0:99" << 1.5;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("colons only") << ":::" << 0.0;
    }
    void sexagesimalToDegrees() {
        QFETCH(QString, strText);
        QFETCH(double, extExpected);
        QCOMPARE_NEAR(SexagesimalToDegrees(strText), extExpected, 1e-9);
    }

    void degreesToDegMin_data() {
        QTest::addColumn<double>("extDegrees");
        QTest::addColumn<QString>("strExpected");
        // 0.058333 * 60 = 3.49998 minutes, printed with two decimals as 03.50.
        QTest::newRow("example") << 49.058333 << "49:03.50";
        QTest::newRow("zero") << 0.0 << "0:00.00";
        QTest::newRow("negative below one") << -0.5 << "-0:30.00";
        QTest::newRow("west") << -(72.0 + 1.75 / 60.0) << "-72:01.75";
        QTest::newRow("three digits") << 123.5 << "123:30.00";
        // Per these two rows, 0.9999999 comes out as a whole degree. 0.999999 gives 59.99994
        // minutes, which prints as 60.00 and is not carried into the degrees.
        QTest::newRow("rounds into the degrees") << 0.9999999 << "1:00.00";
        QTest::newRow("minutes not carried") << 0.999999 << "0:60.00";
        // A value that prints as zero gets no minus sign.
        QTest::newRow("tiny negative has no sign") << -1e-9 << "0:00.00";
        // NaN is written as zero.
        QTest::newRow("not a number") << kNaN << "0:00.00";
    }
    void degreesToDegMin() {
        QFETCH(double, extDegrees);
        QFETCH(QString, strExpected);
        QCOMPARE(DegreesToDegMin(extDegrees), strExpected);
    }

    void formatLatLon_data() {
        QTest::addColumn<double>("extDegrees");
        QTest::addColumn<QString>("strLat");
        QTest::addColumn<QString>("strLon");
        // Latitude uses two degree digits with N or S, longitude three with E or W; the sign
        // becomes the letter. 7.2 gives 0.2 * 60 = 12 minutes.
        QTest::newRow("5.5") << 5.5 << QString::fromUtf8("05°30.00 N")
                             << QString::fromUtf8("005°30.00 E");
        QTest::newRow("7.2") << 7.2 << QString::fromUtf8("07°12.00 N")
                             << QString::fromUtf8("007°12.00 E");
        QTest::newRow("-33.5") << -33.5 << QString::fromUtf8("33°30.00 S")
                               << QString::fromUtf8("033°30.00 W");
        // 151.25 is also written as a latitude, so the latitude writer does not check the range.
        QTest::newRow("151.25") << 151.25 << QString::fromUtf8("151°15.00 N")
                                << QString::fromUtf8("151°15.00 E");
        QTest::newRow("-0.5") << -0.5 << QString::fromUtf8("00°30.00 S")
                              << QString::fromUtf8("000°30.00 W");
    }
    void formatLatLon() {
        QFETCH(double, extDegrees);
        QFETCH(QString, strLat);
        QFETCH(QString, strLon);
        QCOMPARE(FormatLatitude(extDegrees), strLat);
        QCOMPARE(FormatLongitude(extDegrees), strLon);
    }

    void formatCoordinateText_data() {
        QTest::addColumn<double>("extLon");
        QTest::addColumn<double>("extLat");
        QTest::addColumn<QString>("strExpected");
        // Longitude comes first, then latitude, each as signed whole degrees, minutes and seconds.
        // 49.058333 gives 3 minutes and 29.9988 seconds, which rounds to 30.
        QTest::newRow("example") << 7.2 << 49.058333 << "+7:12:0/+49:3:30";
        // 0.99999 degrees is 3599.964 seconds, which rounds to 3600 and carries into one degree,
        // zero minutes.
        QTest::newRow("carries into degrees") << 0.99999 << 0.0 << "+1:0:0/+0:0:0";
        // The sign is written even for zero degrees, so -0.5 gives -0:30:0.
        QTest::newRow("negative carries") << -0.99999 << -0.5 << "-1:0:0/-0:30:0";
        QTest::newRow("west") << -(72.0 + 1.75 / 60.0) << 49.5 << "-72:1:45/+49:30:0";
        QTest::newRow("seconds round half away from zero")
            << 1.0 + 0.5 / 3600.0 + 1e-9 << -(1.0 + 0.5 / 3600.0 + 1e-9) << "+1:0:1/-1:0:1";
        // NaN and infinity are written as zero with a plus sign.
        QTest::newRow("not a number") << kNaN << kInf << "+0:0:0/+0:0:0";
    }
    void formatCoordinateText() {
        QFETCH(double, extLon);
        QFETCH(double, extLat);
        QFETCH(QString, strExpected);
        QCOMPARE(FormatCoordinateText(extLon, extLat), strExpected);
    }

    void coordinateTextRoundTrip() {
        // Points lie in different hemispheres, near the date line and near zero.
        const double arrPoints[][2] = {{-179.99, -89.5}, {13.408333, 52.525}, {-0.01, 0.02}};
        for (const auto& arrPoint : arrPoints) {
            const TPlaceInfo recPlace =
                ParseCoordinateText(FormatCoordinateText(arrPoint[0], arrPoint[1]));
            QVERIFY(recPlace.bolValid);
            // Half a second is the most that rounding the seconds can lose.
            QCOMPARE_NEAR(recPlace.extLon, arrPoint[0], 0.5 / 3600.0);
            QCOMPARE_NEAR(recPlace.extLat, arrPoint[1], 0.5 / 3600.0);
        }
    }

    void parseCoordinateText_data() {
        QTest::addColumn<QString>("strText");
        QTest::addColumn<bool>("bolValid");
        QTest::addColumn<double>("extLon");
        QTest::addColumn<double>("extLat");
        // Longitude comes before the slash and latitude after it. Signs are optional, and each
        // side may be decimal or colon-separated.
        QTest::newRow("decimal, no signs") << "7.5/49.25" << true << 7.5 << 49.25;
        QTest::newRow("minutes, no signs") << "7:30/49:15" << true << 7.5 << 49.25;
        QTest::newRow("full") << "+7:12:21/+49:3:30" << true << 7.0 + 12.0 / 60 + 21.0 / 3600
                              << 49.0 + 3.0 / 60 + 30.0 / 3600;
        QTest::newRow("west and south")
            << "-72:1:45/-33:30" << true << -(72.0 + 1.0 / 60 + 45.0 / 3600) << -33.5;
        QTest::newRow("minus zero degrees") << "-0:30/0" << true << -0.5 << 0.0;
        // The range limits are inclusive: 180 and -90 are accepted, while 190 and 91 are not.
        QTest::newRow("on the edges") << "+180/-90" << true << 180.0 << -90.0;
        QTest::newRow("third value") << "+7:30:00/+49:15:00/1" << false << 0.0 << 0.0;
        QTest::newRow("longitude out of range") << "+190/+49" << false << 0.0 << 0.0;
        QTest::newRow("latitude out of range") << "+7/+91" << false << 0.0 << 0.0;
        QTest::newRow("too long") << "+7:30:00.000/+49:15:00" << false << 0.0 << 0.0;
        // A blank inside the text makes it invalid; nothing is trimmed.
        QTest::newRow("blank") << "7.5 /49.25" << false << 0.0 << 0.0;
        QTest::newRow("no longitude") << "/49" << false << 0.0 << 0.0;
        QTest::newRow("no latitude") << "7.5/" << false << 0.0 << 0.0;
        QTest::newRow("four parts") << "7:1:2:3/49" << false << 0.0 << 0.0;
        QTest::newRow("two signs") << "+-7/49" << false << 0.0 << 0.0;
        QTest::newRow("points only") << "./." << false << 0.0 << 0.0;
        QTest::newRow("letters") << "a/b" << false << 0.0 << 0.0;
        QTest::newRow("empty") << "" << false << 0.0 << 0.0;
        // Digits outside ASCII are not read as numbers.
        QTest::newRow("other digits") << QString::fromUtf8("٣/٤") << false << 0.0 << 0.0;
    }
    void parseCoordinateText() {
        QFETCH(QString, strText);
        QFETCH(bool, bolValid);
        QFETCH(double, extLon);
        QFETCH(double, extLat);
        const TPlaceInfo recPlace = ParseCoordinateText(strText);
        QCOMPARE(recPlace.bolValid, bolValid);
        // For invalid rows the coordinates are not checked.
        if (bolValid) {
            QCOMPARE_NEAR(recPlace.extLon, extLon, 1e-9);
            QCOMPARE_NEAR(recPlace.extLat, extLat, 1e-9);
        }
    }

    void parseDegMinPosition_data() {
        QTest::addColumn<QString>("strLine");
        QTest::addColumn<bool>("bolValid");
        QTest::addColumn<double>("extLat");
        QTest::addColumn<double>("extLon");
        // 31.5 and 24.5 minutes, so the seconds row, with 30 seconds each, must give the same
        // values.
        const double extLat = 52.0 + 31.5 / 60.0;
        const double extLon = 13.0 + 24.5 / 60.0;
        // Latitude comes first here, then longitude, each ending in its hemisphere letter.
        QTest::newRow("minutes with decimals")
            << QString::fromUtf8("52°31.50N/013°24.50E") << true << extLat << extLon;
        // With colons the third field is seconds, not hundredths: 31:30 is 31.5 minutes.
        QTest::newRow("seconds") << "52:31:30N/013:24:30E" << true << extLat << extLon;
        QTest::newRow("south west")
            << QString::fromUtf8("52°31.50S/013°24.50W") << true << -extLat << -extLon;
        // Trailing blanks are ignored, and the W still makes the longitude negative.
        QTest::newRow("trailing blank keeps west")
            << QString::fromUtf8("52°31.50N/013°24.50W  ") << true << extLat << -extLon;
        // Both halves must use the same separators.
        QTest::newRow("separators differ")
            << QString::fromUtf8("52°31.50N/013°24:50E") << false << 0.0 << 0.0;
        QTest::newRow("comma separators")
            << QString::fromUtf8("52°31,50N/013°24,50E") << false << 0.0 << 0.0;
        QTest::newRow("comma line unconverted") << "52.31.50N,013.24.50E" << false << 0.0 << 0.0;
        QTest::newRow("letters for digits")
            << QString::fromUtf8("ab°cd.efN/ghi°jk.lmE") << false << 0.0 << 0.0;
        // The first half must end in N or S, and the second in E or W.
        QTest::newRow("wrong hemisphere")
            << QString::fromUtf8("52°31.50E/013°24.50N") << false << 0.0 << 0.0;
        QTest::newRow("latitude out of range")
            << QString::fromUtf8("99°31.50N/013°24.50E") << false << 0.0 << 0.0;
        QTest::newRow("short") << "52.31" << false << 0.0 << 0.0;
        QTest::newRow("empty") << "" << false << 0.0 << 0.0;
    }
    void parseDegMinPosition() {
        QFETCH(QString, strLine);
        QFETCH(bool, bolValid);
        QFETCH(double, extLat);
        QFETCH(double, extLon);
        const TPlaceInfo recPlace = ParseDegMinPosition(strLine);
        QCOMPARE(recPlace.bolValid, bolValid);
        if (bolValid) {
            QCOMPARE_NEAR(recPlace.extLat, extLat, 1e-9);
            QCOMPARE_NEAR(recPlace.extLon, extLon, 1e-9);
        }
    }

    void commaPositionToDegMin_data() {
        QTest::addColumn<QString>("strLine");
        QTest::addColumn<QString>("strExpected");
        QTest::addColumn<bool>("bolUsable");
        // Points become the degree-minute form that ParseDegMinPosition reads. Degrees are padded
        // to two digits for latitude and three for longitude, followed by a colon, the minutes and
        // two decimals, with latitude first.
        QTest::newRow("latitude first") << "52.31.50N,013.24.50E"
                                        << "52:31.50N/013:24.50E" << true;
        // The halves are ordered by their hemisphere letters, so a longitude-first line gives the
        // same result.
        QTest::newRow("longitude first") << "013.24.50E,52.31.50N"
                                         << "52:31.50N/013:24.50E" << true;
        // Blanks are dropped and short fields are padded, so 2.3.5S becomes 02:03.50S.
        QTest::newRow("padded and blanks") << " 2.3.5S , 13.24.5W "
                                           << "02:03.50S/013:24.50W" << true;
        // Over-long fields are cut: 052 becomes 52, 0013 becomes 013 and 509 becomes 50.
        QTest::newRow("cut") << "052.31.509N,0013.24.509E"
                             << "52:31.50N/013:24.50E" << true;
        // A line that does not split on one comma into an N or S part and an E or W part comes
        // back unchanged.
        QTest::newRow("no hemispheres") << "52.31.50,013.24.50"
                                        << "52.31.50,013.24.50" << false;
        QTest::newRow("no east or west") << "52.31.50N,013.24.50N"
                                         << "52.31.50N,013.24.50N" << false;
        QTest::newRow("no comma") << "52.31.50N 013.24.50E"
                                  << "52.31.50N 013.24.50E" << false;
        QTest::newRow("three parts") << "52.31.50N,013.24.50E,1"
                                     << "52.31.50N,013.24.50E,1" << false;
        // A part that lacks points is still converted, but into text that ParseDegMinPosition
        // rejects, which the last check of commaPositionToDegMin requires.
        QTest::newRow("latitude lacks a point") << "52.31N,013.24.50E"
                                                << "52:31000N/013:24.50E" << false;
        QTest::newRow("longitude lacks both points") << "52.31.50N,0132450E"
                                                     << "52:31.50N/450:00000E" << false;
        QTest::newRow("empty parts") << "N,E"
                                     << "00:00000N/000:00000E" << false;
        QTest::newRow("part only blanks") << "N ,  E"
                                          << "00:00000N/000:00000E" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
    }
    void commaPositionToDegMin() {
        QFETCH(QString, strLine);
        QFETCH(QString, strExpected);
        QFETCH(bool, bolUsable);
        const QString strConverted = CommaPositionToDegMin(strLine);
        QCOMPARE(strConverted, strExpected);
        // The map loader reads the converted line; a malformed one must give no corner.
        QCOMPARE(ParseDegMinPosition(strConverted).bolValid, bolUsable);
    }

    void gpsEntryToCoordinateText_data() {
        QTest::addColumn<QString>("strEntry");
        QTest::addColumn<QString>("strExpected");
        // The output is coordinate text, longitude first. Decimal minutes become whole seconds by
        // truncation: 12.345 minutes is 12 minutes and 20.7 seconds, written as 20.
        QTest::newRow("north east") << "[N 49 03.500/E 007 12.345]"
                                    << "+007:12:20/+49:03:30";
        // 0.050 minutes is 3 seconds, padded to 03.
        QTest::newRow("south west, seconds below 10") << "[S 33 30.000/W 151 15.050]"
                                                      << "-151:15:03/-33:30:00";
        // 0.999 minutes is 59.94 seconds and 0.995 is 59.7; both give 59, so the seconds stay
        // below 60.
        QTest::newRow("largest seconds") << "[N 49 03.995/E 007 12.999]"
                                         << "+007:12:59/+49:03:59";
        // Hemisphere letters are read in either case.
        QTest::newRow("lower case letters") << "[n 49 03.500/w 007 12.345]"
                                            << "-007:12:20/+49:03:30";
        QTest::newRow("both blank") << "[  .   /   .   ]"
                                    << "";
        // With one half blank the result is a bare slash, which ParseCoordinateText rejects (see
        // gpsEntryReadsAsCoordinateText).
        QTest::newRow("longitude blank") << "[N 49 03.500/    .   ]"
                                         << "/";
        QTest::newRow("latitude blank") << "[   .   /E 007 12.345]"
                                        << "/";
        QTest::newRow("wrong letter") << "[X 49 03.500/E 007 12.345]"
                                      << "";
        QTest::newRow("letters for digits") << "[N 4a 03.500/E 007 12.345]"
                                            << "";
        // Latitude degrees take at most two digits.
        QTest::newRow("too many degree digits") << "[N 149 03.500/E 007 12.345]"
                                                << "";
        QTest::newRow("no slash") << "[N 49 03.500 E 007 12.345]"
                                  << "";
        QTest::newRow("garbage") << "garbage"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void gpsEntryToCoordinateText() {
        QFETCH(QString, strEntry);
        QFETCH(QString, strExpected);
        QCOMPARE(GpsEntryToCoordinateText(strEntry), strExpected);
    }

    void gpsEntryReadsAsCoordinateText() {
        const TPlaceInfo recPlace = ParseCoordinateText(
            GpsEntryToCoordinateText(QStringLiteral("[N 49 03.500/E 007 12.345]")));
        QVERIFY(recPlace.bolValid);
        QCOMPARE_NEAR(recPlace.extLat, 49.0 + 3.5 / 60.0, 1e-9);
        QCOMPARE_NEAR(recPlace.extLon, 7.0 + 12.0 / 60.0 + 20.0 / 3600.0, 1e-9);
        QVERIFY(!ParseCoordinateText(QStringLiteral("/")).bolValid);
    }

    void decodeBase91LatLon() {
        // 49°30' N, 72°45' W.
        TLatLonText recText = DecodeBase91LatLon(QStringLiteral("5L!!<*e7"));
        QCOMPARE(recText.strLat, QStringLiteral("49.5"));
        bool bolOk = false;
        QCOMPARE_NEAR(recText.strLon.toDouble(&bolOk), -72.75, 1e-5);
        QVERIFY(bolOk);

        // Values near zero are written without an exponent.
        recText = DecodeBase91LatLon(QStringLiteral("NN!\"!!!!"));
        // A lower-case e in the output would come from exponent notation.
        QVERIFY2(!recText.strLat.contains(QLatin1Char('e')), qPrintable(recText.strLat));
        QCOMPARE_NEAR(recText.strLat.toDouble(&bolOk), -1.0 / 380926.0, 1e-11);
        QVERIFY(bolOk);
        // Four '!' characters give a longitude of exactly -180, written without decimals.
        QCOMPARE(recText.strLon, QStringLiteral("-180"));

        // Digits are taken modulo 256: a character above Latin-1 is read by its low byte.
        recText = DecodeBase91LatLon(QString(QChar(0x100 + 33)) + QStringLiteral("!!!!!!!extra"));
        QCOMPARE(recText.strLat, QStringLiteral("90"));

        // Seven characters are too few, and both outputs stay empty.
        recText = DecodeBase91LatLon(QStringLiteral("5L!!<*e"));
        QVERIFY(recText.strLat.isEmpty());
        QVERIFY(recText.strLon.isEmpty());
    }

    void isMaidenheadLocator_data() {
        QTest::addColumn<QString>("strText");
        QTest::addColumn<bool>("bolExpected");
        QTest::newRow("lower case") << "jo62qm" << true;
        QTest::newRow("upper case") << "JO62QM" << true;
        // Fields run A to R, squares 0 to 9 and subsquares A to X, in either case.
        QTest::newRow("first corner") << "AA00AA" << true;
        QTest::newRow("last corner") << "RR99XX" << true;
        QTest::newRow("field beyond R") << "JS62QM" << false;
        QTest::newRow("subsquare beyond X") << "JO62QY" << false;
        QTest::newRow("letter for digit") << "JO6AQM" << false;
        QTest::newRow("digit for letter") << "J062QM" << false;
        QTest::newRow("five characters") << "JO62Q" << false;
        QTest::newRow("seven characters") << "JO62QMX" << false;
        // Only ASCII letters count; full case mapping would read these as S, I and S.
        QTest::newRow("sharp s") << QString::fromUtf8("JM80Hß") << false;
        QTest::newRow("dotless i") << QString::fromUtf8("ıO62QM") << false;
        QTest::newRow("long s") << QString::fromUtf8("JO62Qſ") << false;
    }
    void isMaidenheadLocator() {
        QFETCH(QString, strText);
        QFETCH(bool, bolExpected);
        QCOMPARE(IsMaidenheadLocator(strText), bolExpected);
    }

    void maidenheadToLonLat() {
        // J and O put the field corner at 0 E, 50 N. Squares 6 and 2 add 12 and 2 degrees. Q and M
        // add 16 subsquares of 5 minutes and 12 of 2.5 minutes, and taking the centre adds half a
        // subsquare. That gives 13.375 E and 52.5 + 1/48 N.
        const TLonLat recPoint = MaidenheadToLonLat(QStringLiteral("JO62QM"));
        QCOMPARE_NEAR(recPoint.extLon, 13.375, 1e-9);
        QCOMPARE_NEAR(recPoint.extLat, 52.5 + 1.0 / 48.0, 1e-9);
        const TLonLat recLower = MaidenheadToLonLat(QStringLiteral("jo62qm"));
        QCOMPARE(recLower.extLon, recPoint.extLon);
        QCOMPARE(recLower.extLat, recPoint.extLat);
        // A string that is not a six-character locator gives 0, 0.
        const TLonLat recInvalid = MaidenheadToLonLat(QStringLiteral("JO62"));
        QCOMPARE(recInvalid.extLon, 0.0);
        QCOMPARE(recInvalid.extLat, 0.0);
    }

    void lonLatToMaidenhead_data() {
        QTest::addColumn<double>("extLon");
        QTest::addColumn<double>("extLat");
        QTest::addColumn<QString>("strExpected");
        QTest::newRow("example") << 13.375 << 52.5208 << "JO62QM";
        // The corners fall inside the grid: -180, -90 is the first cell, and 180, 90 the last cell
        // rather than one past it.
        QTest::newRow("south west corner") << -180.0 << -90.0 << "AA00AA";
        QTest::newRow("origin") << 0.0 << 0.0 << "JJ00AA";
        // A hair below zero falls into the cell west and south of the origin.
        QTest::newRow("just west and south of origin") << -1e-9 << -1e-9 << "II99XX";
        QTest::newRow("date line and north pole") << 180.0 << 90.0 << "RR99XX";
        // Out-of-range values are clamped: -500 acts as -180 (A, 0, A) and 500 as 90 (R, 9, X).
        QTest::newRow("beyond the edges") << -500.0 << 500.0 << "AR09AX";
        // NaN comes out as the cell of the origin.
        QTest::newRow("not a number") << kNaN << kNaN << "JJ00AA";
    }
    void lonLatToMaidenhead() {
        QFETCH(double, extLon);
        QFETCH(double, extLat);
        QFETCH(QString, strExpected);
        QCOMPARE(LonLatToMaidenhead(extLon, extLat), strExpected);
    }

    void maidenheadRoundTrip() {
        // Going from a locator to its centre point and back must give the same locator, the corner
        // cells included.
        for (const char* pchrLocator :
             {"AA00AA", "JO62QM", "FN31PR", "RR99XX", "QF56OD", "II99XX"}) {
            const QString strLocator = QString::fromLatin1(pchrLocator);
            const TLonLat recPoint = MaidenheadToLonLat(strLocator);
            QCOMPARE(LonLatToMaidenhead(recPoint.extLon, recPoint.extLat), strLocator);
        }
    }

    void isQraLocator_data() {
        QTest::addColumn<QString>("strText");
        QTest::addColumn<bool>("bolExpected");
        // Two letters, a two-digit number and a sub-square letter, with an optional region from /1
        // to /4.
        QTest::newRow("five") << "EK72H" << true;
        QTest::newRow("region") << "EK72H/2" << true;
        QTest::newRow("lower case") << "ek72h/4" << true;
        // Per these rows the number runs from 01 to 80.
        QTest::newRow("last number") << "EK80J" << true;
        QTest::newRow("number 00") << "EK00H" << false;
        QTest::newRow("number 81") << "EK81H" << false;
        QTest::newRow("row 9") << "EK90H" << false;
        // Sub-square letters run from A to J, leaving out I.
        QTest::newRow("sub-square I") << "EK72I" << false;
        QTest::newRow("sub-square K") << "EK72K" << false;
        QTest::newRow("region 5") << "EK72H/5" << false;
        QTest::newRow("region 0") << "EK72H/0" << false;
        QTest::newRow("dash for slash") << "EK72H-2" << false;
        QTest::newRow("digit for letter") << "E172H" << false;
        QTest::newRow("four") << "EK72" << false;
        QTest::newRow("six") << "EK72HA" << false;
        QTest::newRow("dotless i") << QString::fromUtf8("ıK72H") << false;
    }
    void isQraLocator() {
        QFETCH(QString, strText);
        QFETCH(bool, bolExpected);
        QCOMPARE(IsQraLocator(strText), bolExpected);
    }

    void qraToLonLat_data() {
        QTest::addColumn<QString>("strText");
        QTest::addColumn<double>("extLon");
        QTest::addColumn<double>("extLat");
        // AA01J lands at 0.1 E, 40.9375 N; AA10J sits 1.8 degrees further east.
        QTest::newRow("first square") << "AA01J" << 0.1 << 40.9375;
        QTest::newRow("tenth column") << "AA10J" << 1.9 << 40.9375;
        // Per the expected values, regions 1 and 3 shift the longitude 52 degrees west, and
        // regions 3 and 4 shift the latitude 26 degrees south. Region 2 gives the same point as no
        // region.
        QTest::newRow("region 1") << "AA01J/1" << -51.9 << 40.9375;
        QTest::newRow("region 2") << "AA01J/2" << 0.1 << 40.9375;
        QTest::newRow("region 3") << "AA01J/3" << -51.9 << 14.9375;
        QTest::newRow("region 4") << "AA01J/4" << 0.1 << 14.9375;
        // Sub-square A shares J's longitude but sits 2/48 degree further north; F moves the point
        // in both directions.
        QTest::newRow("sub-square A") << "AA01A" << 0.1 << 41.0 - 1.0 / 48.0;
        QTest::newRow("sub-square F") << "aa01f" << 1.0 / 30.0 << 41.0 - 5.0 / 48.0;
        QTest::newRow("last square")
            << "ZZ80D" << 50.0 - 0.2 + 5.0 / 30.0 + 2.0 << 66.0 - 1.0 - 5.0 / 48.0 + 0.125;
        // An invalid locator gives 0, 0.
        QTest::newRow("invalid") << "EK72I" << 0.0 << 0.0;
    }
    void qraToLonLat() {
        QFETCH(QString, strText);
        QFETCH(double, extLon);
        QFETCH(double, extLat);
        const TLonLat recPoint = QraToLonLat(strText);
        QCOMPARE_NEAR(recPoint.extLon, extLon, 1e-9);
        QCOMPARE_NEAR(recPoint.extLat, extLat, 1e-9);
    }

    void parsePlace_data() {
        QTest::addColumn<QString>("strText");
        QTest::addColumn<bool>("bolValid");
        QTest::addColumn<double>("extLon");
        QTest::addColumn<double>("extLat");
        // Locators of both kinds and coordinate text are all accepted; texts of five to seven
        // characters that are neither kind of locator come back invalid.
        QTest::newRow("maidenhead") << "JO62QM" << true << 13.375 << 52.5 + 1.0 / 48.0;
        QTest::newRow("qra") << "AA10J" << true << 1.9 << 40.9375;
        QTest::newRow("qra with region") << "AA01J/3" << true << -51.9 << 14.9375;
        QTest::newRow("coordinate text") << "+7:12/+49:3" << true << 7.2 << 49.05;
        QTest::newRow("coordinate text without signs") << "7/49" << true << 7.0 << 49.0;
        QTest::newRow("western coordinate text")
            << "-72:1/49:3" << true << -(72.0 + 1.0 / 60) << 49.05;
        QTest::newRow("empty") << "" << false << 0.0 << 0.0;
        QTest::newRow("five characters, not qra") << "JO62Q" << false << 0.0 << 0.0;
        QTest::newRow("six characters, not maidenhead") << "JS62QM" << false << 0.0 << 0.0;
        QTest::newRow("seven characters, not qra") << "JO62QM1" << false << 0.0 << 0.0;
        QTest::newRow("other length") << "JO" << false << 0.0 << 0.0;
        QTest::newRow("sign, then letters") << "+JO62QM" << false << 0.0 << 0.0;
        // A leading blank makes the text invalid; it is not trimmed.
        QTest::newRow("leading blank") << " JO62QM" << false << 0.0 << 0.0;
    }
    void parsePlace() {
        QFETCH(QString, strText);
        QFETCH(bool, bolValid);
        QFETCH(double, extLon);
        QFETCH(double, extLat);
        const TPlaceInfo recPlace = ParsePlace(strText);
        QCOMPARE(recPlace.bolValid, bolValid);
        if (bolValid) {
            QCOMPARE_NEAR(recPlace.extLon, extLon, 1e-9);
            QCOMPARE_NEAR(recPlace.extLat, extLat, 1e-9);
        }
    }

    void distanceAndBearing_data() {
        QTest::addColumn<double>("extLon1");
        QTest::addColumn<double>("extLat1");
        QTest::addColumn<double>("extLon2");
        QTest::addColumn<double>("extLat2");
        QTest::addColumn<double>("extKm");
        QTest::addColumn<double>("extBearing");
        // Per these rows the distance is the central angle times 111.13611111 km per degree, so
        // the antipodes lie 20004.5 km apart.
        const double extKmPerDeg = 111.13611111;
        QTest::newRow("north") << 0.0 << 0.0 << 0.0 << 10.0 << 10 * extKmPerDeg << 0.0;
        QTest::newRow("east") << 0.0 << 0.0 << 90.0 << 0.0 << 90 * extKmPerDeg << 90.0;
        QTest::newRow("south") << 5.0 << 10.0 << 5.0 << 0.0 << 10 * extKmPerDeg << 180.0;
        QTest::newRow("west") << 10.0 << 0.0 << 0.0 << 0.0 << 10 * extKmPerDeg << 270.0;
        // Going west across the date line takes the short way, 2 degrees rather than 358.
        QTest::newRow("west across the date line")
            << -179.0 << 0.0 << 179.0 << 0.0 << 2 * extKmPerDeg << 270.0;
        // Near the poles the pole sets the bearing: 0 toward the north pole, 180 leaving it, and 0
        // leaving the south pole.
        QTest::newRow("to the north pole")
            << 10.0 << 45.0 << 0.0 << 90.0 << 45 * extKmPerDeg << 0.0;
        QTest::newRow("from the north pole")
            << 0.0 << 90.0 << 10.0 << 45.0 << 45 * extKmPerDeg << 180.0;
        QTest::newRow("from the south pole")
            << 0.0 << -90.0 << 10.0 << 45.0 << 135 * extKmPerDeg << 0.0;
        // Where no direction is defined, as for coinciding points or two points at a pole, the
        // bearing is 0.
        QTest::newRow("coinciding") << 7.0 << 49.0 << 7.0 << 49.0 << 0.0 << 0.0;
        QTest::newRow("coinciding poles") << 0.0 << 90.0 << 50.0 << 90.0 << 0.0 << 0.0;
        // For antipodes every direction is equally short, and the expected bearing is 0.
        QTest::newRow("antipodes") << 0.0 << 0.0 << 180.0 << 0.0 << 180 * extKmPerDeg << 0.0;
        // A NaN input still gives a valid result, with 0 km and bearing 0.
        QTest::newRow("not a number") << kNaN << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void distanceAndBearing() {
        QFETCH(double, extLon1);
        QFETCH(double, extLat1);
        QFETCH(double, extLon2);
        QFETCH(double, extLat2);
        QFETCH(double, extKm);
        QFETCH(double, extBearing);
        const TQrbInfo recQrb = DistanceAndBearing(extLon1, extLat1, extLon2, extLat2);
        // Bearings must lie in [0, 360) and are compared through bearingDifference, so both 0 and
        // values just under 360 match an expected 0.
        QVERIFY(recQrb.bolValid);
        QCOMPARE_NEAR(recQrb.extKm, extKm, 1e-3);
        QVERIFY(recQrb.extBearing >= 0.0 && recQrb.extBearing < 360.0);
        QCOMPARE_NEAR(bearingDifference(recQrb.extBearing, extBearing), 0.0, 1e-3);
    }

    void distanceAndBearingDiagonals() {
        // A short step north-east, south-east, south-west and north-west of the equator.
        const double arrExpected[4][3] = {{1, 1, 45}, {1, -1, 135}, {-1, -1, 225}, {-1, 1, 315}};
        for (const auto& arrCase : arrExpected) {
            const TQrbInfo recQrb = DistanceAndBearing(0.0, 0.0, arrCase[0], arrCase[1]);
            QCOMPARE_NEAR(recQrb.extBearing, arrCase[2], 0.01);
            QCOMPARE_NEAR(recQrb.extKm, 157.2, 0.1);
        }
    }

    void qrbBetween_data() {
        QTest::addColumn<QString>("strPlace1");
        QTest::addColumn<QString>("strPlace2");
        QTest::addColumn<bool>("bolValid");
        QTest::newRow("locators") << "JO62QM"
                                  << "JO40HC" << true;
        QTest::newRow("mixed kinds") << "EK72H"
                                     << "+7:12/+49:3" << true;
        // Different texts for the same point are valid.
        QTest::newRow("same point, different text") << "JO62QM"
                                                    << "jo62qm" << true;
        // Identical texts are rejected, unlike different texts for the same point.
        QTest::newRow("equal texts") << "JO62QM"
                                     << "JO62QM" << false;
        QTest::newRow("first empty") << ""
                                     << "JO62QM" << false;
        QTest::newRow("second empty") << "JO62QM"
                                      << "" << false;
        QTest::newRow("first invalid") << "JS62QM"
                                       << "JO40HC" << false;
        QTest::newRow("second invalid") << "JO62QM"
                                        << "+7/+91" << false;
    }
    void qrbBetween() {
        QFETCH(QString, strPlace1);
        QFETCH(QString, strPlace2);
        QFETCH(bool, bolValid);
        const TQrbInfo recQrb = QrbBetween(strPlace1, strPlace2);
        QCOMPARE(recQrb.bolValid, bolValid);
        // An invalid result carries 0 km and bearing -1.
        if (!bolValid) {
            QCOMPARE(recQrb.extKm, 0.0);
            QCOMPARE(recQrb.extBearing, -1.0);
            return;
        }
        // A valid result must equal DistanceAndBearing on the parsed places exactly, so QrbBetween
        // adds no rounding of its own.
        const TPlaceInfo recPlace1 = ParsePlace(strPlace1);
        const TPlaceInfo recPlace2 = ParsePlace(strPlace2);
        const TQrbInfo recDirect = DistanceAndBearing(recPlace1.extLon, recPlace1.extLat,
                                                      recPlace2.extLon, recPlace2.extLat);
        QCOMPARE(recQrb.extKm, recDirect.extKm);
        QCOMPARE(recQrb.extBearing, recDirect.extBearing);
    }

    void qrbBerlinToFrankfurtIsSouthWest() {
        const TQrbInfo recQrb = QrbBetween(QStringLiteral("JO62QM"), QStringLiteral("JO40HC"));
        QVERIFY(recQrb.bolValid);
        QVERIFY2(recQrb.extBearing > 180.0 && recQrb.extBearing < 270.0,
                 qPrintable(QString::number(recQrb.extBearing)));
        QVERIFY2(recQrb.extKm > 400.0 && recQrb.extKm < 440.0,
                 qPrintable(QString::number(recQrb.extKm)));
    }

    void compassPointName_data() {
        QTest::addColumn<double>("extDegrees");
        QTest::addColumn<QString>("strExpected");
        // Sixteen points of 22.5 degrees each; the index is the bearing divided by 22.5, rounded
        // half to even.
        QTest::newRow("0") << 0.0 << "N";
        QTest::newRow("11 rounds down") << 11.0 << "N";
        QTest::newRow("12 rounds up") << 12.0 << "NNE";
        // 33.75 / 22.5 = 1.5 rounds to 2 (NE). 56.25 gives 2.5, which also rounds to 2, and 78.75
        // gives 3.5, which rounds to 4 (E).
        QTest::newRow("half to even, 1.5") << 33.75 << "NE";
        QTest::newRow("half to even, 2.5") << 56.25 << "NE";
        QTest::newRow("half to even, 3.5") << 78.75 << "E";
        QTest::newRow("east") << 90.0 << "E";
        QTest::newRow("south") << 180.0 << "S";
        QTest::newRow("west") << 270.0 << "W";
        QTest::newRow("north-north-west") << 337.5 << "NNW";
        // 350 / 22.5 = 15.56 rounds to 16, which names N again, as 360 does.
        QTest::newRow("350 rounds to 16") << 350.0 << "N";
        QTest::newRow("360") << 360.0 << "N";
        // -5 gives -0.22, which rounds to 0 (N); -20 gives -0.89, which rounds to -1 and has no
        // name.
        QTest::newRow("small negative") << -5.0 << "N";
        QTest::newRow("index -1") << -20.0 << "";
        // 380 / 22.5 = 16.9 rounds to 17, past the last name; NaN and infinity also give an empty
        // name.
        QTest::newRow("index 17") << 380.0 << "";
        QTest::newRow("400") << 400.0 << "";
        QTest::newRow("not a number") << kNaN << "";
        QTest::newRow("infinite") << kInf << "";
    }
    void compassPointName() {
        QFETCH(double, extDegrees);
        QFETCH(QString, strExpected);
        QCOMPARE(CompassPointName(extDegrees), strExpected);
    }

    void dewPoint_data() {
        QTest::addColumn<double>("extHumidity");
        QTest::addColumn<double>("extCelsius");
        QTest::addColumn<double>("extExpected");
        QTest::addColumn<double>("extTolerance");
        // These rows expect 0 at both 0 and 100 percent humidity, not a dew point.
        QTest::newRow("no humidity") << 0.0 << 20.0 << 0.0 << 0.0;
        QTest::newRow("saturated") << 100.0 << 20.0 << 0.0 << 0.0;
        // Only the computed cases get a tolerance; the special rows must match 0 exactly.
        QTest::newRow("half") << 50.0 << 20.0 << 9.26 << 0.05;
        QTest::newRow("99 percent") << 99.0 << 20.0 << 19.84 << 0.05;
        QTest::newRow("1 percent") << 1.0 << 20.0 << -37.92 << 0.05;
        // At this temperature the formula would divide by zero; the row expects 0 instead of an
        // infinite or NaN value.
        QTest::newRow("division by zero") << 50.0 << -241.2 << 0.0 << 0.0;
    }
    void dewPoint() {
        QFETCH(double, extHumidity);
        QFETCH(double, extCelsius);
        QFETCH(double, extExpected);
        QFETCH(double, extTolerance);
        QCOMPARE_NEAR(DewPoint(extHumidity, extCelsius), extExpected, extTolerance);
    }

    void windChill_data() {
        QTest::addColumn<double>("extSpeed");
        QTest::addColumn<double>("extCelsius");
        QTest::addColumn<double>("extExpected");
        // Speeds are in m/s and become km/h when multiplied by 3.6. Below 5 km/h the temperature
        // comes back unchanged, and 1.3 m/s is 4.68 km/h.
        QTest::newRow("calm keeps the temperature") << 1.0 << 0.0 << 0.0;
        QTest::newRow("just below 5 km/h") << 1.3 << 5.0 << 5.0;
        // 10 m/s is 36 km/h.
        QTest::newRow("36 km/h") << 10.0 << 0.0 << -6.995;
        // At exactly 5 km/h the formula applies; at 0 degrees only its constant and speed terms
        // remain.
        QTest::newRow("5 km/h") << 5.0 / 3.6 << 0.0 << 13.12 - 11.337 * std::pow(5.0, 0.16);
        QTest::newRow("cold and windy") << 10.0 << -10.0 << -20.24;
    }
    void windChill() {
        QFETCH(double, extSpeed);
        QFETCH(double, extCelsius);
        QFETCH(double, extExpected);
        QCOMPARE_NEAR(WindChill(extSpeed, extCelsius), extExpected, 0.05);
    }

    void writingIgnoresTheLocale() {
        // The locale is restored before any QCOMPARE, because a failing compare returns from the
        // slot and would leave the German default in place for later slots.
        const QLocale locSaved;
        // German writes a decimal comma, so any writer or reader that used the default locale
        // would change these results.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString strDegMin = DegreesToDegMin(49.058333);
        const QString strCoordinates = FormatCoordinateText(7.2, 49.5);
        const QString strBase91 = DecodeBase91LatLon(QStringLiteral("5L!!<*e7")).strLat;
        const TPlaceInfo recPlace = ParseCoordinateText(QStringLiteral("7.5/49.25"));
        QLocale::setDefault(locSaved);
        QCOMPARE(strDegMin, QStringLiteral("49:03.50"));
        QCOMPARE(strCoordinates, QStringLiteral("+7:12:0/+49:30:0"));
        QCOMPARE(strBase91, QStringLiteral("49.5"));
        QVERIFY(recPlace.bolValid);
        QCOMPARE(recPlace.extLon, 7.5);
    }

    void readersSurviveOddInput_data() {
        QTest::addColumn<QString>("strText");
        // Inputs include 100000 digits, long runs of separators, unpaired surrogates, NUL
        // characters and degree signs.
        QTest::newRow("huge") << QString(100000, QLatin1Char('9'));
        QTest::newRow("huge with separators")
            << QString(20000, QLatin1Char(':')) + QString(20000, QLatin1Char('/'));
        QTest::newRow("surrogate halves") << QString(QChar(0xD800)) + QChar(0xDC00) + QChar(0xD800);
        QTest::newRow("nul characters") << QString(8, QChar(0));
        QTest::newRow("degree signs") << QString(20, QChar(0x00B0));
    }
    void readersSurviveOddInput() {
        QFETCH(QString, strText);
        // Nothing here may crash or hang; the results only need to be harmless.
        QVERIFY(!ParsePlace(strText).bolValid);
        QVERIFY(!ParseCoordinateText(strText).bolValid);
        QVERIFY(!ParseDegMinPosition(strText).bolValid);
        QVERIFY(std::isfinite(SexagesimalToDegrees(strText)));
        QVERIFY(std::isfinite(AprsDegMinToDegrees(strText)));
        // The results of these calls are not checked; only a crash or a hang would fail the test.
        SplitAprsPosition(strText);
        CommaPositionToDegMin(strText);
        // The GPS entry reader must give empty text for every one of these inputs.
        QVERIFY(GpsEntryToCoordinateText(strText).isEmpty());
        DecodeBase91LatLon(strText);
        QVERIFY(!QrbBetween(strText, QStringLiteral("JO62QM")).bolValid);
    }
};

QTEST_GUILESS_MAIN(TstGeoCalc)
#include "tst_GeoCalc.moc"

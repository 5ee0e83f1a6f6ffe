/*
 * Implements the locator subcommand: it sorts the arguments into options and one or two place
 * texts, checks each place with ParsePlace, then prints either one place's position and Maidenhead
 * locator or, through QrbBetween, the distance and bearing between two. All numbers go through
 * formatNumber, so text and JSON output carry the same digits. Argument errors print the usage and
 * return 64; an unreadable place, or two equal place texts, return 2.
 */
#include "cli/CliLocator.h"

#include "cli/CliCommand.h"
#include "support/GeoCalc.h"

namespace {

// Printed for --help and after each argument error.
const char* const kUsage =
    "usage: veska-cli locator [--json] [--] PLACE [PLACE2]\n"
    "\n"
    "A place is a coordinate text, longitude first (\"+7:12:21/+49:3:30\", \"-72:1/49:3\",\n"
    "\"7.5/49.25\"), a Maidenhead locator (\"JO62QM\") or a QRA locator (\"EK72H\", \"EK72H/2\").\n"
    "\n"
    "One place:  prints its longitude and latitude in decimal degrees and its Maidenhead\n"
    "            locator, e.g. \"13.375000 52.520833 JO62QM\".\n"
    "Two places: prints the distance in km and the bearing in degrees from the first place\n"
    "            to the second, e.g. \"425.309 232.729\" for JO62QM JO40HC.\n"
    "\n"
    "Options:\n"
    "  --json      print one JSON object: {\"lon\":..,\"lat\":..,\"maidenhead\":\"..\"} or\n"
    "              {\"km\":..,\"bearing\":..}\n"
    "  -h, --help  show this help\n"
    "  --          end of the options: every later argument is a place (a place may begin\n"
    "              with \"-\", a western longitude)\n"
    "\n"
    "Exit status: 0 done, 2 a place is not valid or the two places are equal, 64 wrong usage.\n";

// Fixed-point number with "." whatever the locale; a value that rounds to zero has no sign.
QString formatNumber(double extValue, int intDecimals) {
    // QString::number writes "." whatever the locale. -0.0000001 with six decimals gives
    // "-0.000000", whose text after the sign equals the zero text, so the sign is removed.
    QString strText = QString::number(extValue, 'f', intDecimals);
    if (strText.startsWith(QLatin1Char('-')) &&
        QString::number(0.0, 'f', intDecimals) == strText.mid(1)) {
        strText.remove(0, 1);
    }
    return strText;
}

int usageError(QTextStream& txtErr, const QString& strMessage) {
    txtErr << "veska-cli locator: " << strMessage << "\n\n" << kUsage;
    return kCliExitUsage;
}

void printPosition(const TPlaceInfo& recPlace, bool bolJson, QTextStream& txtOut) {
    const QString strLon = formatNumber(recPlace.extLon, 6);
    const QString strLat = formatNumber(recPlace.extLat, 6);
    const QString strLocator = LonLatToMaidenhead(recPlace.extLon, recPlace.extLat);
    if (bolJson) {
        // The locator is always six letters and digits: nothing to escape.
        txtOut << "{\"lon\":" << strLon << ",\"lat\":" << strLat << ",\"maidenhead\":\""
               << strLocator << "\"}\n";
    } else {
        txtOut << strLon << ' ' << strLat << ' ' << strLocator << '\n';
    }
}

void printQrb(const TQrbInfo& recQrb, bool bolJson, QTextStream& txtOut) {
    // Distance and bearing are printed with three decimals, positions with six.
    const QString strKm = formatNumber(recQrb.extKm, 3);
    const QString strBearing = formatNumber(recQrb.extBearing, 3);
    if (bolJson) {
        txtOut << "{\"km\":" << strKm << ",\"bearing\":" << strBearing << "}\n";
    } else {
        txtOut << strKm << ' ' << strBearing << '\n';
    }
}

} // namespace

int RunLocatorCommand(const QStringList& strlArgs, QTextStream& txtOut, QTextStream& txtErr) {
    bool bolJson = false;
    bool bolOptionsEnded = false;
    QStringList strlPlaces;
    // Once "--" is seen every later argument is a place, even "--json"; before it, texts with one
    // leading dash other than "-h", such as "-72:1/49:3", also count as places.
    for (const QString& strArg : strlArgs) {
        if (bolOptionsEnded) {
            strlPlaces << strArg;
        } else if (strArg == QLatin1String("--")) {
            bolOptionsEnded = true;
        } else if (strArg == QLatin1String("--json")) {
            bolJson = true;
        } else if (strArg == QLatin1String("--help") || strArg == QLatin1String("-h")) {
            // Help returns at once, even when places were given before it.
            txtOut << kUsage;
            return kCliExitOk;
        } else if (strArg.startsWith(QLatin1String("--"))) {
            return usageError(txtErr, QStringLiteral("unknown option \"%1\"").arg(strArg));
        } else {
            // Anything else, also a text beginning with "-", is a place.
            strlPlaces << strArg;
        }
    }
    if (strlPlaces.isEmpty()) {
        return usageError(txtErr, QStringLiteral("no place given"));
    }
    if (strlPlaces.size() > 2) {
        return usageError(txtErr,
                          QStringLiteral("at most two places, %1 given").arg(strlPlaces.size()));
    }

    QList<TPlaceInfo> lstPlaces;
    for (const QString& strPlace : strlPlaces) {
        const TPlaceInfo recPlace = ParsePlace(strPlace);
        if (!recPlace.bolValid) {
            txtErr << "veska-cli locator: not a valid place: \"" << strPlace
                   << "\" (expected a coordinate text, a Maidenhead or a QRA locator)\n";
            return kCliExitBadInput;
        }
        lstPlaces << recPlace;
    }
    if (lstPlaces.size() == 1) {
        printPosition(lstPlaces.front(), bolJson, txtOut);
        return kCliExitOk;
    }
    // Equality is judged on the argument texts as typed, not on the parsed positions.
    if (strlPlaces[0] == strlPlaces[1]) {
        txtErr << "veska-cli locator: the two places are equal: \"" << strlPlaces[0] << "\"\n";
        return kCliExitBadInput;
    }
    // QrbBetween reads the two texts again instead of using lstPlaces.
    const TQrbInfo recQrb = QrbBetween(strlPlaces[0], strlPlaces[1]);
    if (!recQrb.bolValid) {
        // Both places were read above; this only guards against the two readers disagreeing.
        txtErr << "veska-cli locator: no distance between \"" << strlPlaces[0] << "\" and \""
               << strlPlaces[1] << "\"\n";
        return kCliExitBadInput;
    }
    printQrb(recQrb, bolJson, txtOut);
    return kCliExitOk;
}

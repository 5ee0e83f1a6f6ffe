/*
 * Writes a string list as one comma-joined text and reads it back. ToCommaText quotes exactly the
 * entries that FromCommaText would otherwise split or lose, so the two round-trip: the entries a b
 * and an empty one become "a b","" and read back as the same two entries.
 */
#include "support/CommaText.h"

namespace {
bool NeedsQuotes(const QString& strEntry) {
    // An empty entry must be quoted: written bare as the last entry, it would leave a trailing
    // comma that the reader skips, so a, reads as one entry.
    if (strEntry.isEmpty()) {
        return true;
    }
    for (const QChar ch : strEntry) {
        if (ch.unicode() <= 0x20 || ch == QLatin1Char(',') || ch == QLatin1Char('"')) {
            return true;
        }
    }
    return false;
}
} // namespace

QString ToCommaText(const QStringList& lisEntries) {
    QStringList lisOut;
    lisOut.reserve(lisEntries.size());
    for (const QString& strEntry : lisEntries) {
        if (NeedsQuotes(strEntry)) {
            QString strQuoted = strEntry;
            strQuoted.replace(QLatin1String("\""), QLatin1String("\"\""));
            lisOut << QLatin1Char('"') + strQuoted + QLatin1Char('"');
        } else {
            lisOut << strEntry;
        }
    }
    return lisOut.join(QLatin1Char(','));
}

QStringList FromCommaText(const QString& strText) {
    QStringList lisEntries;
    const qsizetype intLen = strText.size();
    qsizetype n = 0;
    const auto isSeparator = [](QChar ch) {
        return ch == QLatin1Char(',') || ch.unicode() <= 0x20;
    };
    while (n < intLen) {
        while (n < intLen && strText.at(n).unicode() <= 0x20) {
            ++n; // blanks before an entry
        }
        if (n >= intLen) {
            break;
        }
        QString strEntry;
        if (strText.at(n) == QLatin1Char('"')) {
            ++n;
            // Inside quotes a doubled quote is one quote. Without a closing quote the entry runs
            // to the end of the text.
            while (n < intLen) {
                if (strText.at(n) == QLatin1Char('"')) {
                    if (n + 1 < intLen && strText.at(n + 1) == QLatin1Char('"')) {
                        strEntry += QLatin1Char('"');
                        n += 2;
                        continue;
                    }
                    ++n; // closing quote
                    break;
                }
                strEntry += strText.at(n++);
            }
        } else {
            // A bare entry also stops at a blank, so an unquoted a b reads as two entries.
            while (n < intLen && !isSeparator(strText.at(n))) {
                strEntry += strText.at(n++);
            }
        }
        lisEntries << strEntry;
        // Up to and over one comma; blanks around it do not make entries.
        while (n < intLen && strText.at(n).unicode() <= 0x20) {
            ++n;
        }
        // Only one comma is consumed, so a,,b gives an empty middle entry. Text right behind a
        // closing quote, as in "x"y, starts a new entry.
        if (n < intLen && strText.at(n) == QLatin1Char(',')) {
            ++n;
        }
    }
    return lisEntries;
}

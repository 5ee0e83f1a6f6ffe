#pragma once
// Lists stored as one text ("comma text"): entries joined by commas; an entry that holds a
// blank, a comma or a double quote is written in double quotes with its quotes doubled. When
// read, unquoted entries end at a comma or a blank.

#include <QString>
#include <QStringList>

QString ToCommaText(const QStringList& lisEntries);
QStringList FromCommaText(const QString& strText);

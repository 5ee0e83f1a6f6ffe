#pragma once
// CSV records: one line of ";"-separated fields, numbered from 0, each bare or enclosed in
// double quotes (inside quotes a ";" does not separate and a quote is written twice). Tables
// are lists of records; searched tables are kept sorted by field 0 without regard to case.
//
// Reading is lenient and never fails:
// - Blanks are the space and the control characters below it.
// - Leading and trailing blanks of a record are removed before it is parsed; every function
//   that edits a record works on, and returns, the record without them.
// - A field is quoted when its first character is a quote. The quoted part ends at the first
//   single quote; characters between that quote and the next ";" belong to the field as they
//   stand. A quoted field without its closing quote runs to the end of the record.
// - In every field a doubled quote reads as one quote; a single quote inside a bare field is
//   kept as it is.

#include <QString>
#include <QStringList>

namespace CsvCtrl {

// Indices of the first and the last matching record; both -1 when there is none.
struct TKeyRange {
    int intFirst = -1;
    int intLast = -1;
};

// The content of field intIndex; empty text for a field that does not exist.
QString GetField(int intIndex, const QString& strRecord);

// All fields of the record in order (one pass; an empty record has one empty field).
QStringList GetFields(const QString& strRecord);

// Replaces field intIndex by strValue. A quoted field stays quoted. A bare field stays bare
// unless the value could not be read back from a bare field (it holds ";" or a quote, or it
// would lose blanks at the start or end of the record); then it is written quoted. Beyond
// the last field the record is extended with empty quoted fields up to intIndex and the value
// is added as a quoted field (a last field without its closing quote is closed first, so its
// content reads the same). A negative index changes no field.
QString SetField(int intIndex, const QString& strRecord, const QString& strValue);

// Removes field intIndex with its separator (and its quotes); a ";" left at the very end of
// the record goes as well. A field that does not exist leaves the record unchanged.
QString DeleteField(int intIndex, const QString& strRecord);

// Adds strValue, trimmed, with doubled quotes and enclosed in quotes, behind a ";", or as the
// only field of a blank record. A last field without its closing quote is closed first.
QString AppendField(const QString& strValue, const QString& strRecord);

// Rebuilds every record from its fields 0..intLastIndex, each appended as by AppendField, so
// that all records have the same number of quoted fields. A negative index changes nothing.
void NormaliseTable(QStringList& strlTable, int intLastIndex);

// The search key of a record: field 0, trimmed, in upper case.
QString RecordKey(const QString& strRecord);

// Orders two keys as the searches do: trimmed, upper case, by character code.
int CompareKeys(const QString& strKeyA, const QString& strKeyB);

// Orders two records by field 0 in the order of CompareKeys.
int CompareRecordKeys(const QString& strRecordA, const QString& strRecordB);

// Sorts a table by field 0 in the order of CompareKeys; records of equal key keep their order.
void SortTable(QStringList& strlTable);

// The index at which a record belongs in a sorted table: behind every record whose key is not
// greater, so equal keys stay in insertion order.
int InsertPosition(const QString& strRecord, const QStringList& strlTable);

// Inserts a record at its place in a sorted table; returns the index.
int InsertSorted(const QString& strRecord, QStringList& strlTable);

// First and last record of a sorted table whose field 0 equals strKey (both trimmed and
// compared in upper case). Binary search, then a walk to both ends of the run of matches.
TKeyRange FindKeyRange(const QString& strKey, const QStringList& strlTable);

// Makes any text safe inside a field: "#", "$", "%" are doubled; codes 0..32, the quote and
// ";" become "#" and one digit (codes below 10) or "$" and two digits. The result holds no
// blank, no ";" and no quote.
QString EscapeText(const QString& strText);

// Reverses EscapeText. A marker followed by a marker character yields that character; "#",
// "$" and "%" followed by one, two or three decimal digits yield the character of that code.
// Input that EscapeText cannot have produced is read leniently: a marker at the end of the
// text, or without all its digits, is copied as it stands and reading goes on behind it.
// Codes are Windows-1252 codes; "%" with a code above 255 has no character and is also copied
// as it stands.
QString UnescapeText(const QString& strText);

} // namespace CsvCtrl

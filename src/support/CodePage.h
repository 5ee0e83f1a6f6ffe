#pragma once
// The one place where Windows-1252 bytes become text and back. Every byte 0..255 has a
// character: the 27 defined characters of 0x80..0x9F come from a table, and the five bytes
// that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control
// characters of the same code, so bytes -> text -> bytes gives the bytes back unchanged.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace CodePage {

// The character of one Windows-1252 byte.
QChar Cp1252ToChar(quint8 bytCode);

// The Windows-1252 byte of one character; '?' for a character that has none.
char CharToCp1252(QChar chrChar);

// True when the character has a Windows-1252 byte.
bool HasCp1252(QChar chrChar);

// Bytes to text, one character per byte.
QString Cp1252ToUnicode(const QByteArray& bytText);

// Text to bytes, one byte per character. A character without a Windows-1252 byte becomes '?';
// a surrogate pair (one character outside the basic plane) becomes a single '?'.
QByteArray UnicodeToCp1252(const QString& strText);

// Replaces the German letters of code page 437 (0x84, 0x8E, 0x94, 0x99, 0x81, 0x9A, 0xE1) by
// the same letters in Windows-1252 (0xE4, 0xC4, 0xF6, 0xD6, 0xFC, 0xDC, 0xDF).
QByteArray DosToAnsi(const QByteArray& bytText);

} // namespace CodePage

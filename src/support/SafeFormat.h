#pragma once
// Fills the placeholders of a text that comes from outside (a language file) with arguments.
// It reads only the arguments it is given: a placeholder without an argument becomes empty,
// widths and precisions are bounded, and anything that is not a placeholder stays as it is.
// Texts from files are never handed to a printf-style function as the format.
//
// Placeholders: "%%" is a percent sign; otherwise "%" [index ":"] ["-"] [width] ["." precision]
// type, with the types s (text), d and u (integer), x (hexadecimal), f, e, g, n and m
// (decimal number), letters of any case. An index picks the argument (from 0) and later
// placeholders go on from there. A "%" that does not start a placeholder is copied.

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace SafeFormat {

// The largest width or precision honoured; larger values count as this.
inline constexpr int kMaxWidth = 256;

QString Format(const QString& strFormat, const QVariantList& lisArgs);

// The number of placeholders that take an argument (for checks of language files).
int PlaceholderCount(const QString& strFormat);

} // namespace SafeFormat

/*
 * Keeps one character format per style number, set up with the default colour, a fixed-pitch
 * monospace family and the current point size. The setters change these formats in place and emit
 * Changed so views can repaint. Views get the formats by reference through Format.
 */
#include "link/TRvStyleSheet.h"

namespace {
// Indexed by style number, in the same order as the colours below.
const char* const kStyleNames[TRvStyleSheet::kStyleCount] = {
    "Normaler Text", "MsgPrgramm",  "MsgKtr",       "HF_RX",       "HF_TX",
    "PR_RXMON_HP1",  "PR_RXMON_P1", "PR_RXMON_HP2", "PR_RXMON_P2", "PR_RXCHN_LINKINFO",
    "PR_RXCHN",      "PR_TXCHN",    "PR_RXDXALL",   "PR_RXDXDX",   "PR_RXDXDXCC"};

// The colours the settings give by default, so a view looks right before they are applied.
const QColor kDefaultColors[TRvStyleSheet::kStyleCount] = {
    QColor(0, 0, 0),   QColor(0, 128, 192), QColor(0, 0, 128),   QColor(0, 128, 0),
    QColor(149, 0, 0), QColor(0, 0, 128),   QColor(0, 128, 255), QColor(0, 94, 0),
    QColor(0, 145, 0), QColor(255, 0, 0),   QColor(0, 128, 0),   QColor(149, 0, 0),
    QColor(0, 255, 0), QColor(0, 255, 0),   QColor(255, 255, 0)};
} // namespace

TRvStyleSheet::TRvStyleSheet(QObject* parent) : QObject(parent) {
    for (int n = 0; n < kStyleCount; ++n) {
        m_arrFormats[n].setForeground(kDefaultColors[n]);
        m_arrFormats[n].setFontFamilies({QStringLiteral("monospace")});
        m_arrFormats[n].setFontFixedPitch(true);
        m_arrFormats[n].setFontPointSize(m_intFontSize);
    }
}

QString TRvStyleSheet::StyleName(int intStyle) {
    // A number outside 0..kStyleCount-1 gives an empty name.
    return intStyle >= 0 && intStyle < kStyleCount ? QString::fromUtf8(kStyleNames[intStyle])
                                                   : QString();
}

const QTextCharFormat& TRvStyleSheet::Format(int intStyle) const {
    // Falling back to style 0 means a caller always gets a valid reference, never one past the
    // array.
    return m_arrFormats[intStyle >= 0 && intStyle < kStyleCount ? intStyle : 0];
}

void TRvStyleSheet::SetColor(int intStyle, const QColor& colText) {
    // Out-of-range numbers are ignored and no signal is emitted.
    if (intStyle >= 0 && intStyle < kStyleCount) {
        m_arrFormats[intStyle].setForeground(colText);
        Q_EMIT Changed();
    }
}

void TRvStyleSheet::SetFontSize(int intPointSize) {
    // Changed is emitted even when the size is the same as before.
    m_intFontSize = intPointSize;
    for (QTextCharFormat& format : m_arrFormats) {
        format.setFontPointSize(intPointSize);
    }
    Q_EMIT Changed();
}

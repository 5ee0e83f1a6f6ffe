#pragma once
// The text styles shared by every terminal view, by number: 0 "Normaler Text", 1 "MsgPrgramm",
// 2 "MsgKtr", 3 "HF_RX", 4 "HF_TX", 5..8 the packet-radio monitor, 9..11 the channels,
// 12..14 the DX cluster. Colours and the font size come from the settings.

#include <QColor>
#include <QObject>
#include <QString>
#include <QTextCharFormat>

#include <array>

class TRvStyleSheet : public QObject {
    Q_OBJECT
public:
    static constexpr int kStyleCount = 15;

    explicit TRvStyleSheet(QObject* parent = nullptr);

    static QString StyleName(int intStyle);
    // The format of a style; an unknown number gives style 0.
    const QTextCharFormat& Format(int intStyle) const;
    void SetColor(int intStyle, const QColor& colText);
    // Applies to every style.
    void SetFontSize(int intPointSize);
    int FontSize() const { return m_intFontSize; }

Q_SIGNALS:
    // Colours or font size changed: views repaint.
    void Changed();

private:
    std::array<QTextCharFormat, kStyleCount> m_arrFormats;
    int m_intFontSize = 10;
};

/*
 * Draws a status lamp as a shaded dot with an optional caption, in the colour of one of three
 * pictures. While blinking, a 500 ms timer flips a dark phase, and ShownColor then uses picture
 * 0's colour for a lit lamp, so the lamp alternates between its colour and the off colour.
 */
#include "widgets/TMyLamp.h"

#include <QPainter>

TMyLamp::TMyLamp(const QString& strCaption, QWidget* parent)
    : QWidget(parent), m_strCaption(strCaption) {
    m_timBlink.setInterval(500);
    connect(&m_timBlink, &QTimer::timeout, this, [this] {
        m_bolDarkPhase = !m_bolDarkPhase;
        update();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TMyLamp::SetPictureColor(int intPicture, const QColor& colPicture) {
    if (intPicture >= 0 && intPicture < 3) {
        m_arrColors[intPicture] = colPicture;
        update();
    }
}

void TMyLamp::SetPicture(int intPicture) {
    // Pictures outside the range are clamped, not rejected: 5 becomes 2 and -1 becomes 0.
    intPicture = qBound(0, intPicture, 2);
    if (intPicture != m_intPicture) {
        m_intPicture = intPicture;
        update();
    }
}

void TMyLamp::SetBlinking(bool bolBlinking) {
    if (bolBlinking) {
        if (!m_timBlink.isActive()) {
            m_timBlink.start();
        }
    } else {
        m_timBlink.stop();
        // Clearing the phase makes a stopped lamp show its picture's colour instead of staying
        // dark.
        m_bolDarkPhase = false;
    }
    update();
}

QColor TMyLamp::ShownColor() const {
    return (m_intPicture != 0 && m_bolDarkPhase) ? m_arrColors[0] : m_arrColors[m_intPicture];
}

QSize TMyLamp::sizeHint() const {
    const QFontMetrics metrics(font());
    // The width is 14 px for the dot, plus the caption and a 4 px gap, so a caption 30 px wide
    // gives 48.
    const int intText = m_strCaption.isEmpty() ? 0 : metrics.horizontalAdvance(m_strCaption) + 4;
    return {14 + intText, qMax(14, metrics.height())};
}

void TMyLamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int intTop = (height() - 10) / 2;
    const QColor colLamp = ShownColor();
    QRadialGradient gradient(QPointF(4.5, intTop + 3.5), 7);
    gradient.setColorAt(0, colLamp.lighter(160));
    gradient.setColorAt(1, colLamp);
    painter.setBrush(gradient);
    painter.setPen(QPen(colLamp.darker(200), 1));
    painter.drawEllipse(QRectF(1.5, intTop + 0.5, 10, 10));
    if (!m_strCaption.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(16, 0, width() - 16, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         m_strCaption);
    }
}

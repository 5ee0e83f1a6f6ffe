/*
 * Keeps the graph as an image, m_imgSaved, that InsertMarker rebuilds one column at a time. It
 * paints the old image three pixels further left into m_imgWork, adds the new column at the right
 * and swaps the two images. The pixel heights of each column are kept, so the next segment starts
 * where the last one ended. paintEvent only copies the image and adds the current marks and the
 * caption.
 */
#include "widgets/TSpeedDisplay.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TSpeedDisplay::TSpeedDisplay(QWidget* parent) : QWidget(parent) {
    // paintEvent covers the widget with m_imgSaved, which resizeEvent keeps at the widget's size,
    // so the background need not be cleared first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    InitialDisplay();
}

void TSpeedDisplay::SetMaxSpeed(int intMax) {
    m_intMaxSpeed = std::max(1, intMax);
}

void TSpeedDisplay::SetColor(const QColor& col) {
    m_colBack = col;
    update();
}

void TSpeedDisplay::SetShowBaudCaption(bool bolShow) {
    m_bolShowBaudCaption = bolShow;
    update();
}

void TSpeedDisplay::SetShowMarkRetry(bool bolShow) {
    m_bolShowMarkRetry = bolShow;
    update();
}

int TSpeedDisplay::DrawHeight() const {
    return std::max(0, m_bolShowMarkRetry ? height() - kRetryHeight : height());
}

int TSpeedDisplay::ToPixels(qint64 intValue, qint64 intTop) const {
    const int intHeight = DrawHeight();
    const double extPixels =
        std::nearbyint(static_cast<double>(intValue) * intHeight / static_cast<double>(intTop));
    return static_cast<int>(std::clamp(extPixels, 0.0, static_cast<double>(intHeight)));
}

void TSpeedDisplay::InitialDisplay() {
    const QSize sizImage(std::max(1, width()), std::max(1, height()));
    m_imgSaved = QImage(sizImage, QImage::Format_RGB32);
    m_imgSaved.fill(m_colBack);
    m_imgWork = m_imgSaved;
    m_intLastA = m_intLastD = m_intLastP = 0;
    m_intSpeedA = m_intSpeedD = 0;
    m_intScaleCount = 12;
    update();
}

void TSpeedDisplay::InsertMarker(int intSpeedA, int intSpeedD, int intPercent) {
    // A size change since the last column starts an empty chart, so the images always match the
    // widget.
    if (m_imgSaved.size() != QSize(std::max(1, width()), std::max(1, height()))) {
        InitialDisplay();
    }
    const int intW = m_imgSaved.width();
    const int intH = DrawHeight();
    const int intA = ToPixels(intSpeedA, m_intMaxSpeed);
    const int intD = ToPixels(intSpeedD, m_intMaxSpeed);
    const int intP = ToPixels(intPercent, 100);
    const int intLevel = ToPixels(m_intSpeedLevel, m_intMaxSpeed);
    const int intX0 = intW - kNewColumn;
    const int intX1 = intW - kMarkArea;

    m_imgWork.fill(m_colBack);
    QPainter p(&m_imgWork);
    // The old chart moves one column to the left.
    p.drawImage(QPoint(-kColumn, 0), m_imgSaved);
    // Clears the newest column and the mark area, which still hold what the shift moved in from
    // the old right edge.
    p.fillRect(QRect(intX0, 0, kNewColumn, m_imgWork.height()), m_colBack);
    if (intLevel > 0) {
        p.fillRect(QRect(intX0, intH - intLevel, kNewColumn, intLevel), m_colMarkerSL);
    }
    const auto fnSegment = [&](const QColor& col, int intFrom, int intTo) {
        p.setPen(col);
        // Heights count up from the bottom row, intH-1, and are capped so the line stays inside
        // the chart.
        p.drawLine(intX0, intH - 1 - std::min(intFrom, intH - 1), intX1,
                   intH - 1 - std::min(intTo, intH - 1));
    };
    fnSegment(Qt::gray, m_intLastP, intP);
    fnSegment(m_colMarker2, m_intLastD, intD);
    fnSegment(m_colMarker1, m_intLastA, intA);
    // Scale ticks: a short one every 6 columns, a long one every 12.
    --m_intScaleCount;
    int intTick = 0;
    if (m_intScaleCount == 6) {
        intTick = 4;
    } else if (m_intScaleCount <= 0) {
        intTick = 8;
        m_intScaleCount = 12;
    }
    if (intTick > 0) {
        p.setPen(m_colScale);
        p.drawLine(intX0, 0, intX0, intTick - 1);
        p.drawLine(intX0, intH - 1, intX0, intH - intTick);
    }
    if (m_bolShowMarkRetry) {
        p.fillRect(QRect(intX0, m_imgWork.height() - 8, kColumn, 8),
                   m_bolMarkRetry ? QColor(Qt::red) : QColor(0, 0xFF, 0));
    }
    p.end();
    std::swap(m_imgSaved, m_imgWork);
    m_intLastA = intA;
    m_intLastD = intD;
    m_intLastP = intP;
    m_intSpeedA = intSpeedA;
    m_intSpeedD = intSpeedD;
    update();
}

void TSpeedDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_imgSaved);
    const int intW = width();
    const int intH = DrawHeight();
    // The mark area is cleared over the full height before the marks are drawn, and the actual
    // speed comes last so it lies on top.
    p.fillRect(QRect(intW - kMarkArea, 0, kMarkArea, height()), m_colBack);
    const auto fnMark = [&](const QColor& col, int intPixels) {
        const int intY = intH - 1 - std::min(intPixels, intH - 1);
        p.setPen(col);
        p.drawLine(intW - kMarkArea + 2, intY, intW - 2, intY);
    };
    fnMark(m_colMarker3, m_intLastP);
    fnMark(m_colMarker2, m_intLastD);
    fnMark(m_colMarker1, m_intLastA);
    if (m_bolShowBaudCaption) {
        p.setPen(m_colMarker1);
        p.drawText(QPoint(2, fontMetrics().ascent() + 1),
                   QString::number(m_intSpeedA) + QStringLiteral(" Baud"));
    }
}

void TSpeedDisplay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The chart is only kept at the control's size.
    if (m_imgSaved.size() != QSize(std::max(1, width()), std::max(1, height()))) {
        InitialDisplay();
    }
}

#pragma once
// The transfer speed graph: a strip chart that moves three pixels to the left with every new
// column and draws the actual speed, the average speed and the percentage done as lines, with
// scale ticks every 6 columns, a level bar and an optional retry box below the chart. The
// rightmost 10 pixels carry short marks at the current values.

#include <QColor>
#include <QImage>
#include <QWidget>

class TSpeedDisplay : public QWidget {
    Q_OBJECT
public:
    // Width of a column, the part kept free at the right for the current marks, and where the
    // newest column starts (width - kNewColumn).
    static constexpr int kColumn = 3;
    static constexpr int kMarkArea = 10;
    static constexpr int kNewColumn = 13;
    static constexpr int kRetryHeight = 10;

    explicit TSpeedDisplay(QWidget* parent = nullptr);

    int SpeedLevel() const { return m_intSpeedLevel; }
    void SetSpeedLevel(int intLevel) { m_intSpeedLevel = intLevel; }
    int MaxSpeed() const { return m_intMaxSpeed; }
    // The top of the scale; at least 1.
    void SetMaxSpeed(int intMax);
    QColor Color() const { return m_colBack; }
    void SetColor(const QColor& col);
    QColor ColorScale() const { return m_colScale; }
    void SetColorScale(const QColor& col) { m_colScale = col; }
    QColor ColorMarker1() const { return m_colMarker1; }
    void SetColorMarker1(const QColor& col) { m_colMarker1 = col; }
    QColor ColorMarker2() const { return m_colMarker2; }
    void SetColorMarker2(const QColor& col) { m_colMarker2 = col; }
    QColor ColorMarker3() const { return m_colMarker3; }
    void SetColorMarker3(const QColor& col) { m_colMarker3 = col; }
    QColor ColorMarkerSL() const { return m_colMarkerSL; }
    void SetColorMarkerSL(const QColor& col) { m_colMarkerSL = col; }
    bool ShowBaudCaption() const { return m_bolShowBaudCaption; }
    void SetShowBaudCaption(bool bolShow);
    bool ShowMarkRetry() const { return m_bolShowMarkRetry; }
    void SetShowMarkRetry(bool bolShow);
    bool MarkRetry() const { return m_bolMarkRetry; }
    void SetMarkRetry(bool bolMark) { m_bolMarkRetry = bolMark; }

    // The chart height: the control height, less the retry row when that is shown.
    int DrawHeight() const;
    // Empties the chart: the images take the control's size, positions and the scale counter
    // start anew.
    void InitialDisplay();
    // A new column with the actual and average speed (bits per second) and the percentage.
    void InsertMarker(int intSpeedA, int intSpeedD, int intPercent);
    // The chart as it stands (without the current marks).
    const QImage& SavedImage() const { return m_imgSaved; }

    QSize sizeHint() const override { return {300, 50}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int ToPixels(qint64 intValue, qint64 intTop) const;

    int m_intSpeedLevel = 0;
    int m_intMaxSpeed = 1;
    QColor m_colBack = Qt::black;
    QColor m_colScale = QColor(0xC0, 0xC0, 0xC0);
    QColor m_colMarker1 = QColor(0, 0xFF, 0);
    QColor m_colMarker2 = QColor(0xFF, 0xFF, 0);
    QColor m_colMarker3 = Qt::white;
    QColor m_colMarkerSL = Qt::black;
    bool m_bolShowBaudCaption = false;
    bool m_bolShowMarkRetry = false;
    bool m_bolMarkRetry = false;

    QImage m_imgSaved;
    QImage m_imgWork;
    // Heights (pixels) of the last column, and the current values for the marks.
    int m_intLastA = 0;
    int m_intLastD = 0;
    int m_intLastP = 0;
    int m_intSpeedA = 0;
    int m_intSpeedD = 0;
    int m_intScaleCount = 12;
};

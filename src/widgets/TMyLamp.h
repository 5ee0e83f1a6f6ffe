#pragma once
// A small indicator lamp of the status line: a coloured dot with a text beside it. It has up
// to three pictures (0 off, 1 and 2 lit in their colours) and can blink.

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <array>

class TMyLamp : public QWidget {
    Q_OBJECT
public:
    explicit TMyLamp(const QString& strCaption = QString(), QWidget* parent = nullptr);

    // The colour of a picture: 0 off (gray), 1 and 2 lit.
    void SetPictureColor(int intPicture, const QColor& colPicture);
    void SetPicture(int intPicture);
    int Picture() const { return m_intPicture; }
    // Lit (picture 1) or off (picture 0).
    void SetLit(bool bolLit) { SetPicture(bolLit ? 1 : 0); }
    bool IsLit() const { return m_intPicture != 0; }
    // While blinking, a lit lamp flashes every 500 ms.
    void SetBlinking(bool bolBlinking);
    bool IsBlinking() const { return m_timBlink.isActive(); }
    // The colour shown now (off while a blinking lamp is in its dark phase).
    QColor ShownColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strCaption;
    std::array<QColor, 3> m_arrColors{QColor(90, 90, 90), QColor(0, 206, 0), QColor(255, 0, 6)};
    int m_intPicture = 0;
    bool m_bolDarkPhase = false;
    QTimer m_timBlink;
};

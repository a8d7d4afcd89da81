#pragma once

#include "reelkit_export.h"

#include <QColor>
#include <QPair>
#include <QString>
#include <QVector>
#include <QWidget>

class QPainter;

// A round progress indicator with a real-valued range: a ring (Donut), a
// filled sector (Pie) or an arc (Line), starting at the null position (in
// degrees, Qt's convention: 0 at three o'clock, counter-clockwise positive)
// and running clockwise. The value is painted in the palette's highlight
// brush, or in a conical gradient over the data colours when some are set;
// a text in the middle follows a format with the placeholders "%v" (value),
// "%p" (percentage of the range) and "%m" (maximum - minimum + 1).
//
// Each drawing step is a protected virtual function a subclass may replace.
// Sizes passed between them named "radius" are diameters.
class REELKIT_EXPORT RRoundProgressBar : public QWidget
{
    Q_OBJECT

public:
    enum class BarStyle
    {
        Donut = 0,
        Pie = 1,
        Line = 2,
    };
    Q_ENUM(BarStyle)

    static constexpr double PositionLeft = 180;
    static constexpr double PositionTop = 90;
    static constexpr double PositionRight = 0;
    static constexpr double PositionBottom = -90;

    explicit RRoundProgressBar(QWidget* parent = nullptr);

    double value() const { return m_value; }
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }

    void setNullPosition(double position);
    double nullPosition() const { return m_nullPosition; }

    void setBarStyle(BarStyle style);
    BarStyle barStyle() const { return m_barStyle; }

    void setOutlinePenWidth(double width);
    double outlinePenWidth() const { return m_outlinePenWidth; }
    void setDataPenWidth(double width);
    double dataPenWidth() const { return m_dataPenWidth; }

    // Gradient stops (position 0-1, colour) for the value.
    void setDataColors(const QVector<QPair<double, QColor>>& stops);

    // The text format; an empty one shows no text. resetFormat() stores a
    // null format.
    void setFormat(const QString& format);
    void resetFormat();
    QString format() const { return m_format; }

    // Negative values are ignored.
    void setDecimals(int count);
    int decimals() const { return m_decimals; }

    // The inner circle's diameter as a share of the outer one; takes effect
    // at the next paint.
    void setInnerOuterRate(float rate);
    float innerOuterRate() const { return m_innerOuterRate; }

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

public slots:
    // The ends are swapped when they cross; the value is clamped into the
    // range. A value or end that is not a number is ignored with a warning.
    void setRange(double min, double max);
    void setMinimum(double min);
    void setMaximum(double max);
    void setValue(double val);
    void setValue(int val);

protected:
    static constexpr int UF_VALUE = 1;
    static constexpr int UF_PERCENT = 2;
    static constexpr int UF_MAX = 4;

    void paintEvent(QPaintEvent* event) override;

    virtual void drawBackground(QPainter& painter, const QRectF& area);
    virtual void drawBase(QPainter& painter, const QRectF& baseRect, const QRectF& innerRect);
    virtual void drawValue(QPainter& painter, const QRectF& baseRect, double value,
        double arcLength, const QRectF& innerRect, double innerRadius);
    virtual void calculateInnerRect(
        const QRectF& baseRect, double outerRadius, QRectF& innerRect, double& innerRadius);
    virtual void drawInnerBackground(QPainter& painter, const QRectF& innerRect);
    virtual void drawText(
        QPainter& painter, const QRectF& innerRect, double innerRadius, double value);
    virtual QString valueToText(double value) const;
    virtual void valueFormatChanged();

private:
    void rebuildDataBrush();

    double m_min = 0;
    double m_max = 100;
    double m_value = 25;
    float m_innerOuterRate = 0.75f;
    double m_nullPosition = PositionTop;
    BarStyle m_barStyle = BarStyle::Donut;
    double m_outlinePenWidth = 1.0;
    double m_dataPenWidth = 1.0;
    QVector<QPair<double, QColor>> m_dataColors;
    bool m_rebuildBrush = false;
    QString m_format = QStringLiteral("%p%");
    int m_decimals = 1;
    int m_updateFlags = UF_PERCENT;
};

#pragma once

#include "reelkit_export.h"
#include "widgets/rwidget.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QTime>

class QCalendarWidget;
class QTimeEdit;
class RIconEditor;
class RMenu;
class RPushButton;

// A date, a time or both in a read-only field with a button. The button
// opens a pop-up menu with a calendar, a time field and the buttons "Today"
// and "OK"; "OK" takes the chosen date and time and reports them with
// signal_time_selected. The setters change the value shown without a
// signal.
//
// The ranges given by setDataRange and setTimeRange are applied to the
// pop-up again each time it opens. The pop-up's time field is a QTimeEdit
// with a date of its own: a minimum date moves that date (and, when it
// moves it, resets the field's time to 00:00:00.000 until the next
// opening); over a range of several days the minimum time binds on the
// first day only and the maximum time nowhere.
//
// The editor takes the theme's colours when it is made and on an explicit
// applyTheme(), not on every theme switch.
class REELKIT_EXPORT RDateTimeEdit : public RWidget
{
    Q_OBJECT

public:
    // What the field shows: "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd" or
    // "HH:mm:ss". A Time editor has no calendar, and its "Today" button
    // reads "Current".
    enum class DateType : int
    {
        DateTime = 0,
        Date = 1,
        Time = 2,
    };
    Q_ENUM(DateType)

    // An unknown type is logged and taken as DateTime.
    explicit RDateTimeEdit(QWidget* parent = nullptr, DateType type = DateType::DateTime);

    QDate getCurrentDate() const;
    QTime getCurrentTime() const;
    QDateTime getCurrentDatetime() const;
    void setCurrentDate(const QDate& date);
    void setCurrentTime(const QTime& time);
    void setCurrentDatetime(const QDateTime& dateTime);

    // A valid min (max) becomes the pop-up's minimum (maximum) date and is
    // kept; an invalid one changes nothing.
    void setDataRange(const QDate& min, const QDate& max);
    // A valid min (max) is kept and becomes the pop-up time field's minimum
    // (maximum) time.
    void setTimeRange(const QTime& min, const QTime& max);
    // The display format of the pop-up's time field ("HH:mm:ss.zzz" at
    // first); the field keeps its own format.
    void setTimeFormat(const QString& format);
    // Shows or hides the "Today" button.
    void setShowDefault(bool show);
    // The spin-box look for the editor's time fields, in the colours of the
    // theme the editor was made with.
    void applyTheme();

signals:
    void signal_time_selected(QDate date, QTime date_time);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setEditType(DateType type);
    void updateDate();
    void togglePopup();
    void takeNow();
    void accept();

    QPointer<QCalendarWidget> m_calendar;
    RMenu* m_menu = nullptr;
    QPointer<QTimeEdit> m_timeEdit;
    QPointer<RPushButton> m_todayButton;
    QPointer<RPushButton> m_okButton;
    QPointer<RIconEditor> m_field;
    int m_editType = 3;
    QDate m_date;
    QTime m_time;
    QString m_timeFormat;
    QString m_fieldFormat;
    QTime m_minTime;
    QTime m_maxTime;
    QDate m_minDate;
    QDate m_maxDate;
};

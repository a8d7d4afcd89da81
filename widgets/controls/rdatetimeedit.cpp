/*
 * Keeps the chosen date and time in m_date and m_time and shows them in the read-only field as
 * well as in the pop-up's calendar and time field. The setters and takeNow write the members and
 * call updateDate, which pushes them to all three widgets; accept goes the other way and reads the
 * pop-up back. What the user picks in the pop-up counts only once accept runs, and opening it
 * again through togglePopup starts from the members. The field's format follows the edit type,
 * while the time field has its own in m_timeFormat.
 */
#include "widgets/controls/rdatetimeedit.h"

#include "widgets/controls/riconeditor.h"
#include "widgets/controls/rmenu.h"
#include "widgets/controls/rpushbutton.h"
#include "widgets/controls/spinboxstyle_p.h"
#include "widgets/displayformats_p.h"
#include "widgets/rhboxlayout.h"
#include "widgets/rpanel.h"
#include "widgets/uiscale.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDebug>
#include <QTimeEdit>
#include <QWidgetAction>

namespace {

struct TypeLook
{
    const char* format;
    const char* icon;
    const char* hoverIcon;
};

// Indexed by the value of DateType, so the rows have to stay in the enum's order.
const TypeLook kTypeLooks[] = {
    { reelkit::kDateTimeFormat, ":/Skin/Control/datetime_0.svg", ":/Skin/Control/datetime_1.svg" },
    { reelkit::kDateFormat, ":/Skin/Control/date_0.svg", ":/Skin/Control/date_1.svg" },
    { reelkit::kTimeFormat, ":/Skin/Control/time_0.svg", ":/Skin/Control/time_0.svg" },
};

} // namespace

RDateTimeEdit::RDateTimeEdit(QWidget* parent, DateType type)
    : RWidget(parent)
    , m_date(QDate::currentDate())
    , m_time(QTime::currentTime())
    , m_timeFormat(QLatin1String(reelkit::kTimeMsFormat))
{
    setAttribute(Qt::WA_StyledBackground);

    m_menu = new RMenu(this);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setMinimumSize(DPIScaled(260), DPIScaled(240));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

    m_timeEdit = new QTimeEdit(this);
    m_timeEdit->setDisplayFormat(m_timeFormat);
    m_timeEdit->setFixedSize(DPIScaled(180), DPIScaled(25));
    m_timeEdit->setSelectedSection(QDateTimeEdit::SecondSection);

    m_todayButton = new RPushButton(tr("Today"), this);
    m_okButton = new RPushButton(tr("OK"), this);
    for (RPushButton* button : { m_todayButton.data(), m_okButton.data() }) {
        button->setFixedSize(DPIScaled(60), DPIScaled(25));
        button->setObjectName(QStringLiteral("BtnDialog"));
    }

    auto* panel = new RPanel(Vertical, this);
    panel->setContentsMargins(DPIScaled(10), DPIScaled(10));
    panel->setMarginAndSpaceing(0, DPIScaled(10));
    panel->addWidget(m_calendar);
    panel->addWidget(m_timeEdit);
    auto* buttons = new RHBoxLayout;
    buttons->addWidget(m_todayButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    panel->addLayout(buttons);
    panel->setObjectName(QStringLiteral("PanelDateTimeCalendar"));
    panel->setFixedWidth(DPIScaled(300));

    m_menu->setStyleSheet(
        QStringLiteral("RMenu{padding: 15px 15px 15px 16px;background-color: #2e2f30;}"));
    // A menu shows a widget only through an action. The QWidgetAction takes ownership of the
    // panel, and the whole panel is a single menu entry.
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(panel);
    m_menu->addAction(action);

    QBoxLayout* row = getBoxLayout(Qt::Horizontal);
    row->addSpacing(1);
    m_field = new RIconEditor(this, 0);
    m_field->setMinimumHeight(DPIScaled(25));
    m_field->setReadOnly(true);
    row->addWidget(m_field);
    row->addSpacing(1);

    connect(m_field, &RIconEditor::signalBtnClicked, this, &RDateTimeEdit::togglePopup);
    connect(m_todayButton, &QPushButton::clicked, this, &RDateTimeEdit::takeNow);
    connect(m_okButton, &QPushButton::clicked, this, &RDateTimeEdit::accept);

    // Comes after the widgets are built, because it writes to the calendar, the time field, the
    // "Today" button and the field.
    setEditType(type);
    applyTheme();
}

QDate RDateTimeEdit::getCurrentDate() const
{
    return m_date;
}

QTime RDateTimeEdit::getCurrentTime() const
{
    return m_time;
}

QDateTime RDateTimeEdit::getCurrentDatetime() const
{
    return QDateTime(m_date, m_time);
}

void RDateTimeEdit::setCurrentDate(const QDate& date)
{
    m_date = date;
    updateDate();
}

void RDateTimeEdit::setCurrentTime(const QTime& time)
{
    m_time = time;
    updateDate();
}

void RDateTimeEdit::setCurrentDatetime(const QDateTime& dateTime)
{
    m_date = dateTime.date();
    m_time = dateTime.time();
    updateDate();
}

void RDateTimeEdit::setDataRange(const QDate& min, const QDate& max)
{
    // A bound never set is a null date, so togglePopup can pass both kept bounds through here
    // unchecked. A kept bound can be replaced but not lifted.
    if (min.isValid()) {
        m_calendar->setMinimumDate(min);
        m_timeEdit->setMinimumDate(min);
        m_minDate = min;
    }
    if (max.isValid()) {
        m_calendar->setMaximumDate(max);
        m_timeEdit->setMaximumDate(max);
        m_maxDate = max;
    }
}

void RDateTimeEdit::setTimeRange(const QTime& min, const QTime& max)
{
    // Midnight, QTime(0, 0), is a valid bound; a default-made QTime() is not and leaves the old
    // one.
    if (min.isValid()) {
        m_minTime = min;
        m_timeEdit->setMinimumTime(min);
    }
    if (max.isValid()) {
        m_maxTime = max;
        m_timeEdit->setMaximumTime(max);
    }
}

void RDateTimeEdit::setTimeFormat(const QString& format)
{
    m_timeFormat = format;
    m_timeEdit->setDisplayFormat(format);
    // This also puts the stored date and time back into the pop-up, over anything picked there but
    // not yet accepted.
    updateDate();
}

void RDateTimeEdit::setShowDefault(bool show)
{
    m_todayButton->setVisible(show);
}

void RDateTimeEdit::applyTheme()
{
    // Set on the editor itself, so it reaches the pop-up's time field,
    // which descends from it through the menu.
    const QString sheet = reelkit::spinBoxStyleSheet(
        QStringLiteral("QDateTimeEdit"), reelkit::SpinArrowRule::DisabledOpacity, currentTheme());
    // Setting a sheet restyles the editor and its descendants, so an equal one is not set again.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

void RDateTimeEdit::mousePressEvent(QMouseEvent* event)
{
    RWidget::mousePressEvent(event);
}

void RDateTimeEdit::showEvent(QShowEvent* event)
{
    RWidget::showEvent(event);
}

void RDateTimeEdit::setEditType(DateType type)
{
    int index = int(type);
    // An enum class with an int base can hold other numbers through a cast; the check keeps the
    // table index within 0 to 2.
    if (index < 0 || index > 2) {
        qWarning() << "RDateTimeEdit::setEditType unknown type" << index << "shows date and time";
        index = int(DateType::DateTime);
        type = DateType::DateTime;
    }
    // m_editType starts at 3, which is no type, so the first call gets past this test even for
    // DateTime (0).
    if (index == m_editType)
        return;
    m_editType = index;
    const TypeLook& look = kTypeLooks[index];
    m_field->setIcon(QLatin1String(look.icon), QLatin1String(look.hoverIcon), QString());
    if (type == DateType::Time) {
        // The hidden calendar still carries the date: accept reads it and reports it along with
        // the time.
        m_calendar->hide();
        m_todayButton->setText(tr("Current"));
    }
    m_fieldFormat = QLatin1String(look.format);
    updateDate();
    refresh_state();
}

void RDateTimeEdit::updateDate()
{
    m_calendar->setSelectedDate(m_date);
    m_timeEdit->setTime(m_time);
    // The text is made from the members, not from the pop-up's widgets, which hold only what their
    // ranges allow.
    m_field->setText(QDateTime(m_date, m_time).toString(m_fieldFormat));
}

void RDateTimeEdit::togglePopup()
{
    if (!isEnabled())
        return;
    if (m_menu->isVisible()) {
        m_menu->hide();
        return;
    }
    // Drops what was left in the pop-up unaccepted. A stored date outside the bounds is moved
    // inside them in the calendar, while m_date keeps its value until accept.
    updateDate();
    setDataRange(m_minDate, m_maxDate);
    setTimeRange(m_minTime, m_maxTime);
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void RDateTimeEdit::takeNow()
{
    // The members change at once, so the field shows the new value while the pop-up stays open. No
    // signal goes out; that happens in accept.
    m_date = QDate::currentDate();
    m_time = QTime::currentTime();
    updateDate();
}

void RDateTimeEdit::accept()
{
    m_date = m_calendar->selectedDate();
    m_time = m_timeEdit->time();
    // The members are already set, so a slot that calls the getters sees the new value. The
    // updateDate below then shows whatever the members hold after the slots have run.
    emit signal_time_selected(m_date, m_time);
    m_menu->hide();
    updateDate();
}

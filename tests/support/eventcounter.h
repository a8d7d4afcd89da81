#pragma once

#include <QEvent>
#include <QObject>

// Counts the events of one type that reach the objects it is installed on
// as an event filter (installEventFilter(&counter)).
class EventCounter : public QObject
{
public:
    explicit EventCounter(QEvent::Type type)
        : m_type(type)
    { }

    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

// The re-polishes a widget goes through: a control that restyles itself more
// often than its look changes shows up here.
class StyleChangeCounter : public EventCounter
{
public:
    StyleChangeCounter()
        : EventCounter(QEvent::StyleChange)
    { }
};

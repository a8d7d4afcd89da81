#pragma once

#include "reelkit_export.h"
#include "widgets/rwidget.h"

#include <QList>
#include <QPointer>

class QBoxLayout;
class QFormLayout;
class QLabel;
class QStackedLayout;
class QGridLayout;
class RPanelPrivate;

// The kit's general container: an RWidget with one layout of the kind
// chosen at construction and add operations checked against that kind.
// It records the widgets it adds, so cleanWidget() (and the destructor) can
// hide and delete them; getSubWidgets() gives those still alive.
//
// A panel made with NoLayout places nothing: it only records what is added,
// and callers place (and usually parent) those widgets themselves. Note that
// such a panel still schedules every recorded widget for deletion in
// cleanWidget() and in its destructor, including widgets it never parented.
class REELKIT_EXPORT RPanel : public RWidget
{
    Q_OBJECT

public:
    explicit RPanel(PanelOrientation kind = Horizontal, QWidget* parent = nullptr,
        bool centreVertically = false, bool centreHorizontally = false);
    RPanel(Qt::Orientation orientation, QWidget* parent = nullptr, bool centre = false);
    ~RPanel() override;

    QList<QWidget*> getSubWidgets() const;
    void setEnabled(bool enabled) override;

    // A line widget: for Qt::Vertical a horizontal rule 2 pixels high, else
    // a vertical rule 2 pixels wide, coloured by a one-pixel border.
    static QWidget* CreateLine(Qt::Orientation orientation, const QColor& color, QWidget* parent);

public slots:
    void addWidget(QWidget* widget, Qt::Alignment alignment = Qt::Alignment());
    void addScrollWidget(QWidget* widget, const QColor& scrollBkg = QColor(),
        Qt::Alignment alignment = Qt::Alignment());
    void addFormWidget(const QString& title, QWidget* widget);
    void addFormWidget(QWidget* widget);
    void addFormLayout(const QString& title, QLayout* layout);
    void addRow(const QString& title, QWidget* widget);
    void addRow(const QString& title, QLayout* layout);
    void addGridWidget(QWidget* widget, int row, int col, int row_space, int col_space,
        Qt::Alignment alignment = Qt::Alignment());
    void addGridWidget(
        QWidget* widget, int row, int col, Qt::Alignment alignment = Qt::Alignment());
    void addGridLayout(QLayout* layout, int row, int col, int row_space, int col_space,
        Qt::Alignment alignment = Qt::Alignment());
    void addGridLayout(
        QLayout* layout, int row, int col, Qt::Alignment alignment = Qt::Alignment());
    void addLayout(QLayout* layout);
    void addGridLayout(QGridLayout* layout);
    void addStackedLayout(QStackedLayout* layout);
    void addSpacing(int size);
    void addStretch(int stretch = 0);
    QLabel* addText(const QString& text, const QColor& color = QColor(),
        const QString& id = QString(), Qt::Alignment alignment = Qt::AlignRight);
    QLabel* getTextLabel(const QString& id);
    void setCurrentWidget(QWidget* widget);
    QWidget* getCurrentWidget();
    void setPanelBorder(int borderwidth, int radius, const QColor& color, int style = 0);
    void cleanWidget();
    void setStrech(int index, int factor);
    void invalidateLayoutCache();

private:
    RPanelPrivate* d_func() const;
    void record(QWidget* widget);
    void warn(const char* text) const;
    // The typed view of the inner layout when the panel's kind serves the
    // operation, else null after logging the warning with the kind.
    QBoxLayout* boxOrWarn(const char* warning) const;
    QFormLayout* formOrWarn(const char* warning) const;
    QGridLayout* gridOrWarn(const char* warning) const;

    int m_kind = NoLayout;
    // Guarded, so a recorded widget deleted elsewhere is skipped.
    QList<QPointer<QWidget>> m_subWidgets;
    RPanelPrivate* d_ptr;
};

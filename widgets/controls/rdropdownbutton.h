#pragma once

#include "reelkit_export.h"
#include "widgets/rwidget.h"

#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QVariant>

class QAction;
class QLabel;
class RMenu;

// A button (optional left icon, text, arrow image) with a menu of
// checkable actions found by their "name" or "id" property. It keeps one
// current action and one check mark, can take the chosen action's text as
// its own, and with a single available action triggers it at once instead
// of opening the menu.
//
// Its setEnabled shows the disabled arrow while the button is disabled; it
// does not go through RWidget's state machinery.
class REELKIT_EXPORT RDropdownButton : public RWidget
{
    Q_OBJECT

public:
    explicit RDropdownButton(QWidget* parent = nullptr);

    // receiver and member are connected to the action's triggered(bool)
    // only when both are given. With updateText a check of the action puts
    // its text on the button.
    QAction* addAction(const QString& text, QObject* receiver, const char* member,
        const QString& propertyName, const QVariant& propertyValue, bool updateText);
    QAction* addAction(const QString& text, QObject* receiver, const char* member, bool updateText);
    // Null, with a warning, when no action has the parent id.
    QAction* addSubAction(const QString& parentId, const QString& text, QObject* receiver,
        const char* member, const QString& propertyName, const QVariant& propertyValue);
    void addSeparator();

    QList<QAction*> getActionList() const;
    QAction* currentAction() const;
    // By "name", else "id", compared trimmed and without regard to case; an
    // empty id finds nothing. Top-level actions only.
    QAction* findActionById(const QString& id) const;
    // Invalid when there is no current action.
    QVariant getCurrentData(const QString& propertyName) const;
    QString currentActionName(const QString& propertyName) const;

    void selectAction(const QString& id);
    void selectAction(int index);
    // Checking goes the way of a click (one check mark); unchecking leaves
    // the others as they are. Either way the action becomes current.
    void setActionChecked(const QString& id, bool checked, bool trigger);
    void setActionProperty(const QString& key, const QString& propertyName, const QVariant& value);
    // For actions added later.
    void setActionCheckable(bool checkable);

    void setText(const QString& text);
    void setTextAlignment(Qt::Alignment alignment);
    void setTextMarging(int indent, int rightPadding);
    void setFontSize(int delta, bool bold, bool italic);
    // The arrow images; empty hover or disabled paths take the normal one.
    void setIcon(const QString& normal, const QString& hover, const QString& disabled);
    void setIconSize(int w, int h);
    void setLeftIcon(const QString& normal, const QString& hover, const QSize& size);

    void setEnabled(bool enabled) override;

signals:
    // After every left press.
    void signal_click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_action_click(bool b);
    void slot_action_setchek(bool b);

private:
    void onEnter();
    void onLeave();
    void onDisabled(bool disabled);
    void scaleArrows();
    void showArrow(const QPixmap& enabledImage);
    QAction* connectAction(QAction* action, const QString& propertyName, const QVariant& value);

    QLabel* m_textLabel = nullptr;
    QLabel* m_leftIconLabel = nullptr;
    QLabel* m_arrowLabel = nullptr;
    RMenu* m_menu = nullptr;
    QPixmap m_arrowNormal;
    QPixmap m_arrowHover;
    QPixmap m_arrowDisabled;
    QPixmap m_arrowNormalScaled;
    QPixmap m_arrowHoverScaled;
    QPixmap m_arrowDisabledScaled;
    QPixmap m_leftIconHover;
    QPixmap m_leftIconNormal;
    QPointer<QAction> m_currentAction;
    bool m_enabledFlag = true;
    QSize m_iconSize { 0, 0 };
    bool m_actionCheckable = true;
};

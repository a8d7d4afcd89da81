#pragma once

#include "reelkit_export.h"

#include <QColor>
#include <QComboBox>
#include <QPointer>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class RComboBoxItemDelegate;

// The kit's selection box. It paints its closed face itself (a rounded
// white box, the text, a small filled triangle), shows its items in a list
// pop-up painted by RComboBoxItemDelegate and styled by a fixed sheet whose
// one accent colour is the theme colour, and by default lets the mouse wheel
// pass to its parent while it has no keyboard focus, so that scrolling a
// page never changes the selection by accident. Sizes are plain pixels.
//
// The pop-up's list is a child of the box (inside Qt's pop-up container), so
// the box's own sheet styles it by its object name "ComboBoxView".
class REELKIT_EXPORT RComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(double animationValue READ animationValue WRITE setAnimationValue)

public:
    explicit RComboBox(QWidget* parent = nullptr);
    ~RComboBox() override;

    QColor themeColor() const;
    // Builds the pop-up again (a new list and delegate) and the sheet with
    // the new colour.
    void setThemeColor(const QColor& color);

    bool ignoreScroll() const;
    void setIgnoreScroll(bool ignore);

    // The pop-up list's opacity while it is shown. Nothing in the box runs
    // the fade animations; a host or a derived class may.
    double animationValue() const;
    void setAnimationValue(double value);
    // Read once, when the fade animations are made at construction.
    void setAnimationDuration(int ms);

signals:
    // After every currentIndexChanged(int), changes made in code included.
    void signalCurrrentChanged();

protected:
    // Protected here; callers reach them through QComboBox, as Qt does.
    // showPopup scrolls the current item into view.
    void showPopup() override;
    void hidePopup() override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initUI();
    void setupAnimation();
    QGraphicsOpacityEffect* opacityEffect();

    bool m_ignoreScroll = true;
    QColor m_themeColor { 0, 122, 204 };
    double m_animationValue = 0.0;
    int m_animationDuration = 150;
    QPropertyAnimation* m_fadeIn = nullptr;
    QPropertyAnimation* m_fadeOut = nullptr;
    // Qt deletes an effect when it is taken off a widget, and when the
    // widget carrying it goes (a replaced list): the pointer notices both.
    QPointer<QGraphicsOpacityEffect> m_opacityEffect;
    RComboBoxItemDelegate* m_delegate = nullptr;
};

#pragma once

#include "reelkit_export.h"

#include <QLabel>
#include <QPointer>

class QMovie;

// A label that plays the library's loading animation (":/Skin/loading_circle.gif")
// scaled to its size, less a UI-scaled pixel on every side, at 120 percent
// speed over a transparent background.
class REELKIT_EXPORT RLoadingWidget : public QLabel
{
    Q_OBJECT

public:
    explicit RLoadingWidget(QWidget* parent = nullptr);
    ~RLoadingWidget() override;

    // Shows the label and plays the animation.
    void start();
    // Stops the animation on its current frame; with `hide` the label hides too.
    void stop(bool hide);
    // Steps the animation to its next frame.
    void change_gif_image();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitMovie();

    QPointer<QMovie> m_movie;
    bool m_shown = false;
};

#include "widgets/controls/rloadingwidget.h"

#include "widgets/uiscale.h"

#include <QMovie>

RLoadingWidget::RLoadingWidget(QWidget* parent)
    : QLabel(parent)
{
    // No parent: the label does not own what it shows; the destructor
    // releases it.
    m_movie = new QMovie(QStringLiteral(":/Skin/loading_circle.gif"));
    setScaledContents(true);
    setMovie(m_movie);
    m_movie->setSpeed(120);
    setStyleSheet(QStringLiteral("background-color: transparent;"));
}

RLoadingWidget::~RLoadingWidget()
{
    if (m_movie)
        m_movie->deleteLater();
}

void RLoadingWidget::start()
{
    setVisible(true);
    if (m_movie)
        m_movie->start();
}

void RLoadingWidget::stop(bool hide)
{
    if (hide)
        setVisible(false);
    if (m_movie)
        m_movie->stop();
}

void RLoadingWidget::change_gif_image()
{
    if (m_movie)
        m_movie->jumpToNextFrame();
    update();
}

void RLoadingWidget::fitMovie()
{
    if (!m_movie)
        return;
    const double margin = 2 * DPIRatio();
    m_movie->setScaledSize(QSize(int(width() - margin), int(height() - margin)));
}

void RLoadingWidget::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    fitMovie();
}

void RLoadingWidget::resizeEvent(QResizeEvent*)
{
    // QLabel's own resize handling is not wanted: the movie is fitted here.
    if (m_shown)
        fitMovie();
}

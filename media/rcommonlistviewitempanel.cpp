/*
 * Stacks the inherited image and title labels in one vertical layout and shows by the cursor
 * whether the bound item is ready; item binding is left to the base class.
 */
#include "media/rcommonlistviewitempanel.h"

#include "media/rdata.h"
#include "widgets/uiscale.h"

#include <QBoxLayout>
#include <QCursor>
#include <QLabel>
#include <QPixmap>

RCommonListViewItemPanel::RCommonListViewItemPanel(int width, int height, QWidget* parent)
    : RBaseListViewItemPanel(width, height, parent)
{
    QBoxLayout* layout = create_main_layout(Qt::Vertical, 0);
    layout->addWidget(m_imageLabel);
    // The gap is truncated to whole pixels: a ratio of 1.5 gives 1.
    layout->addSpacing(int(DPIRatio()));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("color:white;border:none;"));
    layout->addWidget(m_titleLabel);
    m_imageLabel->show();
    m_titleLabel->show();
}

RCommonListViewItemPanel::~RCommonListViewItemPanel() = default;

void RCommonListViewItemPanel::setItemData(RData* data)
{
    RBaseListViewItemPanel::setItemData(data);
}

void RCommonListViewItemPanel::setIsReady(bool)
{
    // The item can be deleted while its panel lives, so m_data is tested first; no item gives the
    // hand cursor.
    if (m_data && m_data->is_ready())
        setCursor(Qt::ArrowCursor);
    else
        setCursor(QCursor(QPixmap(QStringLiteral(":/Skin/hand.ico"))));
}

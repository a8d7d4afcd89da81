#pragma once

#include "reelkit_export.h"

#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QVariant>

// A flat push button that draws one of three pictures (normal, hover,
// disabled) centred over its plain push-button painting.
//
// The picture follows the pointer and the enabled state only when the pointer
// enters or leaves and when the button is shown: a button disabled after its
// show keeps its picture until then, and one enabled again keeps its disabled
// picture until the pointer next enters or leaves it. The picture is centred
// by the size given to setImage; a picture of another aspect ratio (scaled
// to fit) sits off-centre.
class REELKIT_EXPORT RIconButton : public QPushButton
{
    Q_OBJECT

public:
    explicit RIconButton(const QString& text, QWidget* parent = nullptr);
    explicit RIconButton(QWidget* parent = nullptr);

    // The pictures are loaded at `size` (aspect ratio kept), rotated by
    // `angle` degrees when it is not 0; an empty hover or disabled path takes
    // the normal one.
    void setImage(const QString& normal, const QString& hover, const QString& disabled,
        const QSize& size, double angle);
    void setImage(const QString& normal, const QString& hover, const QSize& size);
    void setImage(const QString& normal, const QSize& size);

    // Sets a dynamic property and re-polishes, so sheet rules on it apply.
    void setPropertyQss(const char* name, const QVariant& value);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum Picture
    {
        Normal = 0,
        Hover = 1,
        Disabled = 2,
    };

    QPixmap m_pictures[3];
    int m_pictureState = Normal;
    QSize m_pictureSize;
};

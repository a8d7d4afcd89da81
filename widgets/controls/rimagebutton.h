#pragma once

#include "reelkit_export.h"
#include "widgets/rwidget.h"

#include <QColor>
#include <QMargins>
#include <QPixmap>
#include <QSize>
#include <QString>

class RLabel;

// A button made of an image label and a title label in one of six
// arrangements. Its picture and title colour follow the base widget's
// "state" property (normal, hover, selected, disabled); the property is also
// copied onto both labels, so sheets can select them by state. Clicks come
// through RWidget::clicked().
//
// - An arrangement makes a layout on the button: call one arrangement
//   function per button (a second call is refused with a warning).
// - setContentsMargins(int, int, int, int) only stores the margins the next
//   arrangement uses, and hides RWidget's; setToolTip hides QWidget's.
// - RWidget::setEnabled hides QWidget's: disable the button through an
//   RWidget or RImageButton pointer, or its picture stays the normal one.
// - A button whose image size is unset (or invalid) takes the image label's
//   size at its first show and shows its picture then.
class REELKIT_EXPORT RImageButton : public RWidget
{
    Q_OBJECT

public:
    enum class ImageButtonType : int
    {
        ImageLeft = 0,
        ImageRight = 1,
        ImageTop = 2,
        ImageOnly = 3,
        ImageBackground = 4,
        TextOnly = 5,
    };
    Q_ENUM(ImageButtonType)

    RImageButton(const QString& normalImage, const QSize& imageSize, QWidget* parent = nullptr);
    explicit RImageButton(const QSize& imageSize, QWidget* parent = nullptr);
    explicit RImageButton(QWidget* parent = nullptr);
    RImageButton(const QString& normal, const QString& hover, const QString& disabled,
        const QSize& imageSize, QWidget* parent = nullptr);
    RImageButton(const QString& normal, const QString& hover, const QSize& imageSize,
        QWidget* parent = nullptr);
    RImageButton(ImageButtonType type, int spacing, QWidget* parent = nullptr);

    // Arrangements.
    void create_image_left_button(int spacing);
    void create_image_right_button(int spacing, int edge);
    void create_image_top_button(int spacing);
    void create_image_only_button();
    void create_image_background();
    void create_text_button();

    // A state's picture path and title colour. A valid colour becomes the
    // state's title colour (opaque for the selected state). A non-empty path
    // becomes, in background mode, the base widget's image of that state;
    // otherwise the state's picture, loaded now when the image size is valid.
    void set_normal_stytle(const QString& path, const QColor& color = QColor());
    void set_hover_stytle(const QString& path, const QColor& color = QColor());
    void set_selected_stytle(const QString& path, const QColor& color = QColor());
    void set_disable_stytle(const QString& path, const QColor& color = QColor());

    void set_images(const QString& normal, const QString& hover, const QString& selected,
        const QString& disabled);
    // The hover picture serves as the selected one too.
    void set_images(const QString& normal, const QString& hover, const QString& disabled);
    void set_images(const QString& normal, const QString& hover, const QSize& size);
    // Normal and hover from one path; nothing when the path is the one
    // already shown.
    void set_image(const QString& path);
    void set_image(const QPixmap& normal, const QPixmap& hover);
    // Leaves the image size unset: the pictures load at the next show.
    void set_image_and_title(const QString& normal, const QString& hover, const QString& title);

    void set_image_size(const QSize& size);
    void setImageSize(int width, int height);
    void set_icon_pane_size(int width, int height);
    // Rotates (and with mirror, flips) the loaded normal, hover and disabled
    // pictures; pictures loaded later are not turned.
    void set_image_rotate(float angle, bool mirror = false);

    void set_title(const QString& text, int pointSize = -1, bool bold = false);
    void set_title_font(int pointSize, bool bold);
    void set_title_size(int width, int height);
    void set_title_aligment(Qt::Alignment alignment);
    // Valid colours replace the title colours, made opaque.
    void set_title_stytle(
        const QColor& normal, const QColor& hover = QColor(), const QColor& selected = QColor());

    void setContentsMargins(int left, int top, int right, int bottom);
    // A static button keeps its normal picture and colour in every state.
    void set_as_static(bool on);
    // With a user sheet, state changes leave the title colour to the sheet.
    void set_user_qss_file(bool on);

    RLabel* get_title_label() const;

    virtual void setToolTip(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum Slot
    {
        Normal = 0,
        Hover = 1,
        Disabled = 2,
        Selected = 3,
    };

    void setStateStyle(Slot slot, const QString& path, const QColor& color);
    void onPropertyChanged(const QString& name, const QString& value);
    void showState(Slot slot);
    bool startArrangement();

    bool m_mirror = false;
    float m_angle = 0;
    bool m_iconPaneFixed = false;
    QMargins m_margins { 1, 1, 1, 1 };
    bool m_userQss = false;
    QString m_paths[4];
    QSize m_imageSize;
    QPixmap m_pictures[4];
    QColor m_titleColors[4]
        = { QColor(QStringLiteral("#ffffff")), QColor(QStringLiteral("#1296db")),
              QColor(128, 128, 128), QColor(QStringLiteral("#1296db")) };
    RLabel* m_titleLabel = nullptr;
    RLabel* m_imageLabel = nullptr;
    bool m_backgroundMode = false;
    bool m_textOnly = false;
    bool m_static = false;
    QString m_rememberedPath;
};

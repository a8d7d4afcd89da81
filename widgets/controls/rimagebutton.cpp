/*
 * Builds a button from an image label and a title label, arranged once by one of the create
 * functions. Each state has a slot for a picture path, a loaded picture and a title colour, which
 * the style and image functions fill. When signal_property_changed reports a new "state",
 * onPropertyChanged copies it to both labels and showState applies that slot. Paths set while the
 * image size is invalid are kept, and showEvent loads them at the image label's size. In
 * background mode, new paths go to set_background_images instead.
 */
#include "widgets/controls/rimagebutton.h"

#include "foundation/imageutils.h"
#include "widgets/controls/rlabel.h"
#include "widgets/uiscale.h"

#include <QBoxLayout>
#include <QDebug>
#include <QStyle>
#include <QTransform>

namespace {

// Drops the alpha channel: a red with alpha 128 comes back as the same red with alpha 255.
QColor opaque(const QColor& color)
{
    return QColor(color.red(), color.green(), color.blue());
}

// Style sheet rules that test a property are matched when the widget is polished, so a changed
// property shows only after this.
void repolishWidget(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

// The other constructors all end up here, so the labels and the connection exist before any of
// them sets a style or an arrangement.
RImageButton::RImageButton(const QString& normalImage, const QSize& imageSize, QWidget* parent)
    : RWidget(parent)
    , m_imageSize(imageSize)
{
    m_paths[Normal] = normalImage;
    m_titleLabel = new RLabel(this);
    m_imageLabel = new RLabel(this);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    set_image_size(imageSize);
    if (!normalImage.isEmpty()) {
        // The first picture comes from scale_image_smooth; a later set_image_size with a valid
        // size loads it again through scale_image.
        m_pictures[Normal] = scale_image_smooth(normalImage, imageSize);
        m_imageLabel->setPixmap(m_pictures[Normal]);
    }
    // A direct connection restyles the labels before the emitting call goes on.
    connect(this, &RWidget::signal_property_changed, this, &RImageButton::onPropertyChanged,
        Qt::DirectConnection);
    m_margins = QMargins(1, 1, 1, 1);
    set_three_state(true);
    setRadius(float(4 * DPIRatio()));
    // The labels let the mouse through, so the pointer events reach the button that they cover.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_imageLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setTextColor(m_titleColors[Normal], m_titleColors[Hover], m_titleColors[Selected], true);
}

RImageButton::RImageButton(const QSize& imageSize, QWidget* parent)
    : RImageButton(QString(), imageSize, parent)
{ }

RImageButton::RImageButton(QWidget* parent)
    : RImageButton(QString(), QSize(), parent)
{ }

RImageButton::RImageButton(const QString& normal, const QString& hover, const QString& disabled,
    const QSize& imageSize, QWidget* parent)
    : RImageButton(normal, imageSize, parent)
{
    set_hover_stytle(hover);
    set_disable_stytle(disabled);
    // The setters above only store; this brings the stored pictures and colours to the labels.
    refresh_state();
}

RImageButton::RImageButton(
    const QString& normal, const QString& hover, const QSize& imageSize, QWidget* parent)
    : RImageButton(normal, hover, QString(), imageSize, parent)
{ }

// Starts without an image size, so paths set later are loaded by set_image_size or at the first
// show.
RImageButton::RImageButton(ImageButtonType type, int spacing, QWidget* parent)
    : RImageButton(parent)
{
    switch (type) {
    case ImageButtonType::ImageLeft:
        create_image_left_button(spacing);
        break;
    case ImageButtonType::ImageRight:
        create_image_right_button(spacing, 5);
        break;
    case ImageButtonType::ImageTop:
        create_image_top_button(spacing);
        break;
    case ImageButtonType::ImageOnly:
        create_image_only_button();
        break;
    case ImageButtonType::ImageBackground:
        create_image_background();
        break;
    case ImageButtonType::TextOnly:
        create_text_button();
        break;
    }
    set_three_state(true);
}

// Arrangements

bool RImageButton::startArrangement()
{
    if (layout()) {
        qWarning() << "RImageButton: the button already has an arrangement";
        return false;
    }
    return true;
}

void RImageButton::create_image_left_button(int spacing)
{
    if (!startArrangement())
        return;
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(m_margins);
    box->setSpacing(0);
    // The equal stretches at both ends keep the image and title together in the middle.
    box->addStretch();
    box->addWidget(m_imageLabel);
    box->addSpacing(spacing);
    box->addWidget(m_titleLabel);
    box->addStretch();
}

void RImageButton::create_image_right_button(int spacing, int edge)
{
    if (!startArrangement())
        return;
    // There is no stretch in this row: a title wider than its text still keeps the text on the
    // image's side, because it is aligned right.
    m_titleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(m_margins);
    box->setSpacing(spacing);
    box->addSpacing(edge);
    box->addWidget(m_titleLabel);
    box->addSpacing(spacing);
    box->addWidget(m_imageLabel);
    box->addSpacing(edge);
}

void RImageButton::create_image_top_button(int spacing)
{
    if (!startArrangement())
        return;
    m_titleLabel->setAlignment(Qt::AlignCenter);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(m_margins);
    box->addStretch();
    // Created without a parent; addLayout below makes the box its owner.
    auto* imageRow = new QHBoxLayout;
    imageRow->addWidget(m_imageLabel, 0, Qt::AlignCenter);
    box->addLayout(imageRow);
    box->addSpacing(spacing);
    box->addWidget(m_titleLabel);
    box->addStretch();
}

void RImageButton::create_image_only_button()
{
    if (!startArrangement())
        return;
    // The title is not part of this layout and, if left visible, would be drawn at its default
    // position over the button.
    m_titleLabel->hide();
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(m_margins);
    box->addStretch();
    box->addWidget(m_imageLabel, 0, Qt::AlignCenter);
    box->addStretch();
}

// Call this before setting pictures: only paths set afterwards go to the background, while earlier
// ones stay with the image label hidden here. Hiding that label also makes showEvent size the
// title.
void RImageButton::create_image_background()
{
    if (!startArrangement())
        return;
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_imageLabel->hide();
    m_backgroundMode = true;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(m_margins);
    box->addStretch();
    box->addWidget(m_titleLabel, 0, Qt::AlignCenter);
    box->addStretch();
}

void RImageButton::create_text_button()
{
    if (!startArrangement())
        return;
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_imageLabel->hide();
    // Makes showEvent give the title 0.95 of the button instead of 0.8.
    m_textOnly = true;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(m_margins);
    box->addStretch();
    box->addWidget(m_titleLabel, 0, Qt::AlignCenter);
    box->addStretch();
}

// Pictures and colours

void RImageButton::setStateStyle(Slot slot, const QString& path, const QColor& color)
{
    // Only the selected colour loses its alpha here; a hover colour with alpha 128 keeps it.
    if (color.isValid())
        m_titleColors[slot] = slot == Selected ? opaque(color) : color;
    if (path.isEmpty())
        return;
    if (m_backgroundMode) {
        const QString none;
        // The path goes to its own slot's argument, and the other three are passed empty.
        set_background_images(slot == Normal ? path : none, slot == Hover ? path : none,
            slot == Selected ? path : none, slot == Disabled ? path : none);
        return;
    }
    // Kept even when there is no valid size yet, so that set_image_size can load it later.
    m_paths[slot] = path;
    if (m_imageSize.isValid())
        m_pictures[slot] = scale_image(path, m_imageSize);
}

void RImageButton::set_normal_stytle(const QString& path, const QColor& color)
{
    // Remembered in background mode too, where m_paths is not written, so set_image can still
    // recognise a repeated path.
    m_rememberedPath = path;
    setStateStyle(Normal, path, color);
}

void RImageButton::set_hover_stytle(const QString& path, const QColor& color)
{
    setStateStyle(Hover, path, color);
}

void RImageButton::set_selected_stytle(const QString& path, const QColor& color)
{
    setStateStyle(Selected, path, color);
}

void RImageButton::set_disable_stytle(const QString& path, const QColor& color)
{
    setStateStyle(Disabled, path, color);
}

void RImageButton::set_images(
    const QString& normal, const QString& hover, const QString& selected, const QString& disabled)
{
    set_normal_stytle(normal);
    set_hover_stytle(hover);
    set_selected_stytle(selected);
    set_disable_stytle(disabled);
    refresh_state();
}

void RImageButton::set_images(const QString& normal, const QString& hover, const QString& disabled)
{
    set_normal_stytle(normal);
    set_hover_stytle(hover);
    // With three paths, the selected state shares the hover picture.
    set_selected_stytle(hover);
    set_disable_stytle(disabled);
    refresh_state();
}

void RImageButton::set_images(const QString& normal, const QString& hover, const QSize& size)
{
    set_normal_stytle(normal);
    set_hover_stytle(hover);
    set_selected_stytle(hover);
    // Set after the paths, so that a valid size loads them all at the new size. An invalid size is
    // stored and leaves the loading to the next show.
    set_image_size(size);
    refresh_state();
}

// Uses one picture for normal and hover, and returns early when that path is already the normal
// one, which saves loading it again. The selected and disabled slots are kept.
void RImageButton::set_image(const QString& path)
{
    if (path == m_rememberedPath || path == m_paths[Normal])
        return;
    set_normal_stytle(path);
    set_hover_stytle(path);
    refresh_state();
    m_rememberedPath = path;
}

// Ignored without a valid image size. The normal pixmap fills the normal, hover and selected
// slots, then a non-null hover pixmap replaces the last two, so the order matters. The paths are
// not changed: a later set_image_size reloads each slot that has a path and replaces the pixmap
// given here.
void RImageButton::set_image(const QPixmap& normal, const QPixmap& hover)
{
    if (!m_imageSize.isValid())
        return;
    if (!normal.isNull()) {
        const QPixmap scaled
            = normal.scaled(m_imageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_pictures[Normal] = scaled;
        m_pictures[Hover] = scaled;
        m_pictures[Selected] = scaled;
    }
    if (!hover.isNull()) {
        const QPixmap scaled
            = hover.scaled(m_imageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_pictures[Hover] = scaled;
        m_pictures[Selected] = scaled;
    }
    refresh_state();
}

void RImageButton::set_image_and_title(
    const QString& normal, const QString& hover, const QString& title)
{
    // QSize() is invalid, so the next show takes the image label's size.
    set_images(normal, hover, QSize());
    if (!title.isEmpty())
        m_titleLabel->setText(title);
    QFont font = m_titleLabel->customFont();
    font.setBold(false);
    m_titleLabel->setCustomFont(font);
}

// Stores any size, but an invalid one or background mode ends it there. Otherwise the pictures are
// loaded again from their paths and not rescaled from the present pixmaps, which avoids repeated
// scaling loss and also discards an earlier rotation. Slots without a path keep their pixmap.
void RImageButton::set_image_size(const QSize& size)
{
    m_imageSize = size;
    if (!size.isValid() || m_backgroundMode)
        return;
    // A pane set by set_icon_pane_size keeps its size; only the pictures follow the new one.
    if (!m_iconPaneFixed)
        m_imageLabel->setFixedSize(size);
    for (int slot = 0; slot < 4; ++slot) {
        if (!m_paths[slot].isEmpty())
            m_pictures[slot] = scale_image(m_paths[slot], size);
    }
}

void RImageButton::setImageSize(int width, int height)
{
    set_image_size(QSize(width, height));
}

// A value of 0 or less leaves that dimension alone. With 40 and 0 only the width is fixed here,
// yet set_image_size no longer changes the height either.
void RImageButton::set_icon_pane_size(int width, int height)
{
    if (width > 0)
        m_imageLabel->setFixedWidth(width);
    if (height > 0)
        m_imageLabel->setFixedHeight(height);
    if (width > 0 || height > 0)
        m_iconPaneFixed = true;
}

// Turns the loaded pixmaps themselves, so calls add up: 90 degrees twice gives 180, and an angle
// of 0 does not turn them back. Call it after the pictures are loaded, since empty slots are
// skipped and later loading brings unturned pictures.
void RImageButton::set_image_rotate(float angle, bool mirror)
{
    m_angle = angle;
    m_mirror = mirror;
    if (angle == 0 && !mirror)
        return;
    QTransform rotation;
    rotation.rotate(qreal(angle), Qt::ZAxis);
    for (Slot slot : { Normal, Hover, Disabled }) {
        QPixmap& picture = m_pictures[slot];
        if (picture.isNull())
            continue;
        // The result holds the whole turned picture: 20 by 20 at 45 degrees becomes about 28 by
        // 28.
        picture = picture.transformed(rotation, Qt::SmoothTransformation);
        // The left-right flip comes after the turn; at 90 degrees the other order would give a
        // different picture.
        if (mirror)
            picture = QPixmap::fromImage(picture.toImage().mirrored(true, false));
    }
    refresh_state();
}

// Title

void RImageButton::set_title(const QString& text, int pointSize, bool bold)
{
    if (!text.isEmpty())
        m_titleLabel->setText(text);
    set_title_font(pointSize, bold);
}

void RImageButton::set_title_font(int pointSize, bool bold)
{
    QFont font = m_titleLabel->customFont();
    // A size of 1 or less keeps the current one, while bold is set either way.
    if (pointSize > 1)
        font.setPointSize(pointSize);
    font.setBold(bold);
    m_titleLabel->setCustomFont(font);
}

// Values of 0 or less are skipped. Where the image label is hidden, the next show replaces this
// size with a share of the button's.
void RImageButton::set_title_size(int width, int height)
{
    if (width > 0)
        m_titleLabel->setFixedWidth(width);
    if (height > 0)
        m_titleLabel->setFixedHeight(height);
}

void RImageButton::set_title_aligment(Qt::Alignment alignment)
{
    m_titleLabel->setAlignment(alignment);
}

// Invalid colours leave their slot unchanged, and valid ones are stored without alpha. The
// disabled colour is set through set_disable_stytle.
void RImageButton::set_title_stytle(
    const QColor& normal, const QColor& hover, const QColor& selected)
{
    if (normal.isValid())
        m_titleColors[Normal] = opaque(normal);
    if (hover.isValid())
        m_titleColors[Hover] = opaque(hover);
    if (selected.isValid())
        m_titleColors[Selected] = opaque(selected);
    setTextColor(m_titleColors[Normal], m_titleColors[Hover], m_titleColors[Selected], true);
}

void RImageButton::setContentsMargins(int left, int top, int right, int bottom)
{
    // Only stored: the create functions read it when they build the layout, so it has to be called
    // before them.
    m_margins = QMargins(left, top, right, bottom);
}

void RImageButton::set_as_static(bool on)
{
    // A static button keeps its normal picture and title colour in the other states.
    m_static = on;
}

void RImageButton::set_user_qss_file(bool on)
{
    // Leaves the title colour to the style sheet; pictures still follow the state.
    m_userQss = on;
}

RLabel* RImageButton::get_title_label() const
{
    return m_titleLabel;
}

void RImageButton::setToolTip(const QString& text)
{
    QWidget::setToolTip(text);
}

// State

void RImageButton::showState(Slot slot)
{
    if (!m_pictures[slot].isNull())
        m_imageLabel->setPixmap(m_pictures[slot]);
    if (!m_userQss && m_titleColors[slot].isValid())
        m_titleLabel->setTextColor(m_titleColors[slot]);
}

void RImageButton::onPropertyChanged(const QString& name, const QString& value)
{
    // Holds the bytes that constData points to for as long as the loop uses them.
    const QByteArray key = name.toUtf8();
    // A sheet matches a child again only when the child itself is re-polished.
    for (RLabel* label : { m_imageLabel, m_titleLabel }) {
        label->setProperty(key.constData(), value);
        repolishWidget(label);
    }
    // Other properties matter only to the style sheets, which the loop has already served.
    if (name != QLatin1String("state"))
        return;
    // Tested before m_static, so a static button can still be given its normal look.
    if (value == QLatin1String("normal"))
        showState(Normal);
    else if (m_static)
        return;
    else if (value == QLatin1String("selected"))
        showState(Selected);
    else if (value == QLatin1String("hover"))
        showState(Hover);
    else if (value == QLatin1String("disabled"))
        showState(Disabled);
}

void RImageButton::showEvent(QShowEvent* event)
{
    RWidget::showEvent(event);
    // A size of 0 by 0 counts as valid in Qt, hence the separate isNull test.
    if (m_imageSize.isNull() || !m_imageSize.isValid()) {
        set_image_size(m_imageLabel->size());
        // The pictures have only now been loaded: show the current one.
        refresh_state();
    }
    // isHidden tells a label hidden by its arrangement from one whose parent is merely not
    // visible.
    if (m_imageLabel->isHidden()) {
        const qreal share = m_textOnly ? 0.95 : 0.8;
        // A 100 by 30 button gives a text-only title 95 by 28 and a background-mode title 80 by
        // 24, fractions dropped. This is worked out at each show, not on a resize in between.
        m_titleLabel->setFixedSize(int(width() * share), int(height() * share));
    }
}

#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// One page of the gallery: a panel of controls shot in the dark and the light
// theme as <name>-dark.png and <name>-light.png. Each page lives in a file of
// its own and registers itself with GALLERY_PAGE.
struct GalleryPage
{
    // The file-name stem of the page's pictures ("push-buttons").
    QString name;
    // Builds the page in the current theme; the caller owns the widget.
    std::function<QWidget*()> make;
    // Puts the shown page's cells into the states they picture (hover,
    // pressed, disabled ...); may be empty.
    std::function<void(QWidget*)> showStates;
    // Whether the page is shown under the library style sheet (rav.qss with
    // its placeholders filled for the current theme).
    bool librarySheet = false;
};

QList<GalleryPage>& galleryPages();

struct GalleryPageRegistration
{
    explicit GalleryPageRegistration(GalleryPage page);
};

#define GALLERY_PAGE_CONCAT2(a, b) a##b
#define GALLERY_PAGE_CONCAT(a, b) GALLERY_PAGE_CONCAT2(a, b)
// GALLERY_PAGE({ "name", make, showStates, librarySheet });
#define GALLERY_PAGE(...)                                                                          \
    static const GalleryPageRegistration GALLERY_PAGE_CONCAT(galleryPage_, __LINE__)(              \
        GalleryPage __VA_ARGS__)

namespace gallery {

// Sends the widget what the pointer entering it, or a left press at its
// centre, would send.
void sendEnter(QWidget* widget);
void sendPress(QWidget* widget);

// The library style sheet filled for the current theme.
QString librarySheet();

} // namespace gallery

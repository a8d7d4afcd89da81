#pragma once

class QMainWindow;
class QWidget;

// The pieces of the "Windows" tab that its pictures show too
// (shots_windows.cpp).

// A dark preview panel with an overlay box the user moves and resizes (a
// 16:9 ratio kept, inside the panel), and a line reporting the box's
// fractions; the page's colours follow the theme.
QWidget* makeOverlayDemo();

// A frameless, translucent 640 x 360 window that the resize agent resizes
// from its borders and corners (16:9 kept) and moves by its inside; it
// deletes itself when closed.
QMainWindow* makeAgentWindow();

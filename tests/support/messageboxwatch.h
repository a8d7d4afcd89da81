#pragma once

#include <functional>

class RMessageBox;

// The library's message boxes block in their own event loop; a test answers
// them from a timer while they run.

// The message box now shown, or null.
RMessageBox* openMessageBox();

// Runs `answer` on the next message box once it shows.
void whenMessageBoxShown(std::function<void(RMessageBox*)> answer);

#pragma once
// The program's own warnings and questions: a caution alert with one to three buttons
// that answers with the role of the button pressed, and a one-button notice.
#include <cstdint>
#include <string>

namespace fw {
class Window;
}

// Returns 2 for the action button (the default), 0 for the alternate button and 1 for
// anything else. buttonCount 1 shows the action button only, 2 adds the cancel button,
// 3 the alternate button too. With a parent the alert is modal within that window.
// Beeps first when gPref[10] is 1.
int32_t gCautionDlg(fw::Window* parent, int32_t buttonCount, const std::string& actionCaption,
                    const std::string& cancelCaption, const std::string& alternateCaption,
                    const std::string& message, const std::string& explanation);

// The same alert with one "OK" button.
void gCautionDlg1(fw::Window* parent, const std::string& message, const std::string& explanation);

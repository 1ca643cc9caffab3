/*
 * ShowAbout scrolls a title, version and credits text through the 30-cell display line one cell
 * every 80 ms, with 31 blanks on each side. Afterwards it shows the entry again, discards keys
 * typed meanwhile, and sets ResetRequest so the main loop clears the calculator.
 */
#include "ui/about.h"

#include <string>

#include "core/state/colors.h"
#include "core/state/display_line.h"
#include "core/state/flags.h"
#include "core/state/registers.h"
#include "platform/console.h"
#include "ui/display.h"
#include "ui/version.h"

namespace zentrix {
namespace {

constexpr int kStepMs = 80;
constexpr const char* kTitle = "Zentrix v";
constexpr const char* kCredits =
    " - a desk calculator for the terminal. Every result is computed with 256-bit binary "
    "floating point and kept to 60 significant digits. Made by the Zentrix team.";

}  // namespace

void ShowAbout() {
    // One cell more blank than the display on each side: it starts and ends blank.
    const std::string margin(kDisplayWidth + 1, ' ');
    const std::string text = margin + kTitle + std::string(ProgramVersion()) + kCredits + margin;
    ResetRequest = true;
    SetColor(kDisplayColors);
    // The last window starts 31 cells from the end, so it holds only margin blanks and the scroll
    // ends blank.
    const std::size_t steps = text.size() - kDisplayWidth;
    for (std::size_t i = 0; i < steps; ++i) {
        SetCursor(kDisplayRow, kDisplayFirstColumn);
        PutText(std::string_view(text).substr(i, kDisplayWidth));
        Sleep(kStepMs);
    }
    ShowNumber(EntryValue);
    FlushKeyboard();
}

}  // namespace zentrix

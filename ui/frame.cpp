/*
 * Draws the calculator's outer frame from rows 5 to 21, starting at column 22, with the box around
 * the display line, and optionally the shortcut panel from column 62. Each screen row is built as
 * one string by FrameRow or PanelRow and written in a single PutText. TogglePanel flips
 * ShortcutPanelOn and repaints the frame, all keypad buttons and the saved display text.
 */
#include "ui/frame.h"

#include <array>
#include <string>
#include <string_view>

#include "core/state/colors.h"
#include "core/state/display_line.h"
#include "platform/console.h"
#include "ui/keypad.h"

namespace zentrix {

// Read by TogglePanel to choose the next state and passed to DrawFrame; it only changes when F1
// goes through TogglePanel.
bool ShortcutPanelOn = false;

namespace {

// Code page 437 box drawing.
constexpr char kDoubleH = '\xCD', kDoubleV = '\xBA';
constexpr char kDoubleTL = '\xC9', kDoubleTR = '\xBB', kDoubleBL = '\xC8', kDoubleBR = '\xBC';
constexpr char kSingleH = '\xC4', kSingleV = '\xB3';
constexpr char kSingleTL = '\xDA', kSingleTR = '\xBF', kSingleBL = '\xC0', kSingleBR = '\xD9';

// The inner width of 36 plus the two side lines makes every frame row 38 cells wide, columns 22 to
// 59.
constexpr int kFrameTop = 5, kFrameBottom = 21, kFrameLeft = 22;
constexpr int kFrameInnerWidth = 36;
// The display box stands around the display line, two cells in from the frame's sides.
constexpr int kBoxMargin = kDisplayFirstColumn - 1 - (kFrameLeft + 1);
// With the display line in columns 26 to 55 the margin works out to 2, and 2 × 2 + 30 + 2 = 36;
// moving the display line or resizing the frame without keeping this sum stops the build.
static_assert(kBoxMargin >= 0 && 2 * kBoxMargin + kDisplayWidth + 2 == kFrameInnerWidth);
// Panel rows are 18 cells, one side line, 16 cells of text and another side line, so the panel
// spans columns 62 to 79.
constexpr int kPanelLeft = 62;

// Rows are matched in order: the frame's top, the three rows of the display box, the bottom, and a
// plain row with double sides for every other row. A boxed row is 1 + 2 + 32 + 2 + 1 = 38 cells,
// the same as a plain one.
std::string FrameRow(int row) {
    auto line = [](char left, char fill, int count, char right) {
        return std::string(1, left) + std::string(count, fill) + std::string(1, right);
    };
    auto boxed = [&line](char left, char fill, char right) {
        const std::string margin(kBoxMargin, ' ');
        return kDoubleV + margin + line(left, fill, kDisplayWidth, right) + margin + kDoubleV;
    };
    if (row == kFrameTop) return line(kDoubleTL, kDoubleH, kFrameInnerWidth, kDoubleTR);
    if (row == kDisplayRow - 1) return boxed(kSingleTL, kSingleH, kSingleTR);
    if (row == kDisplayRow) return boxed(kSingleV, ' ', kSingleV);
    if (row == kDisplayRow + 1) return boxed(kSingleBL, kSingleH, kSingleBR);
    if (row == kFrameBottom) return line(kDoubleBL, kDoubleH, kFrameInnerWidth, kDoubleBR);
    return line(kDoubleV, ' ', kFrameInnerWidth, kDoubleV);
}

// The panel's rows between its top and bottom lines, between its side lines.
constexpr std::array<std::string_view, kScreenRows - 2> kPanelLines{
    " KEY SHORTCUTS: ", " -------------- ",  " ]   - SQR      ", " %   - Percent  ",
    " /   - Division ", " *   - Multip.  ",  " -   - Subtrac. ", " [   - x^2      ",
    " ^   - x^y      ", " !   - Factor.  ",  " :   - MOD      ", " +   - Addition ",
    " =   - Compute  ", " m   - M+       ",  " M   - M-       ", " r   - MR       ",
    " c   - MC       ", " \\   - +/-      ", " DEL - AC       ", " Bck - C        ",
    " s   - Snd      ", " ?   - About    ",  " ESC - OFF      ",
};

// The top row is 1 + 12 + 4 + 1 = 18 cells, with the "[F1]" label set into the line. Rows 2 to
// kScreenRows − 1 take kPanelLines[row − 2].
std::string PanelRow(int row) {
    if (row == 1) return kSingleTL + std::string(12, kSingleH) + "[F1]" + kSingleTR;
    if (row == kScreenRows) return kSingleBL + std::string(16, kSingleH) + kSingleBR;
    return kSingleV + std::string(kPanelLines[row - 2]) + kSingleV;
}

}  // namespace

// With showPanel false, nothing is written from column 62 onward, so whatever is there stays.
void DrawFrame(bool showPanel) {
    SetColor(kFrameColors);
    for (int row = kFrameTop; row <= kFrameBottom; ++row) {
        SetCursor(row, kFrameLeft);
        PutText(FrameRow(row));
    }
    if (showPanel) {
        SetColor(kPanelColors);
        for (int row = 1; row <= kScreenRows; ++row) {
            SetCursor(row, kPanelLeft);
            PutText(PanelRow(row));
        }
    }
    SetColor(kPlainColors);
}

// The display's characters are read before CopyPage, because the copy replaces the screen the line
// is read from.
void TogglePanel() {
    std::string display;
    for (int col = kDisplayFirstColumn; col <= kDisplayLastColumn; ++col) {
        display += static_cast<char>(ReadCell(kDisplayRow, col, 0));
    }
    CopyPage(1, 0);
    ShortcutPanelOn = !ShortcutPanelOn;
    DrawFrame(ShortcutPanelOn);
    // Every button is redrawn released, with its highlight where due, since the restored page
    // holds no keypad.
    for (int number = 1; number <= kButtonCount; ++number) DrawButton(ButtonId{number}, Released);
    SetColor(kDisplayColors);
    SetCursor(kDisplayRow, kDisplayFirstColumn);
    PutText(display);
    SetColor(kPlainColors);
}

}  // namespace zentrix

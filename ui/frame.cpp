#include "ui/frame.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "ui/keypad.h"

namespace zentrix {

bool ShortcutPanelOn = false;

namespace {

// Code page 437 box drawing.
constexpr char kDoubleH = '\xCD', kDoubleV = '\xBA';
constexpr char kDoubleTL = '\xC9', kDoubleTR = '\xBB', kDoubleBL = '\xC8', kDoubleBR = '\xBC';
constexpr char kSingleH = '\xC4', kSingleV = '\xB3';
constexpr char kSingleTL = '\xDA', kSingleTR = '\xBF', kSingleBL = '\xC0', kSingleBR = '\xD9';

constexpr int kFrameTop = 5, kFrameBottom = 21, kFrameLeft = 22;
constexpr int kPanelLeft = 62;

std::string FrameRow(int row) {
    auto line = [](char left, char fill, int count, char right) {
        return std::string(1, left) + std::string(count, fill) + std::string(1, right);
    };
    std::string side(1, kDoubleV);
    switch (row) {
        case 5:
            return line(kDoubleTL, kDoubleH, 36, kDoubleTR);
        case 7:
            return side + "  " + line(kSingleTL, kSingleH, 30, kSingleTR) + "  " + side;
        case 8:
            return side + "  " + line(kSingleV, ' ', 30, kSingleV) + "  " + side;
        case 9:
            return side + "  " + line(kSingleBL, kSingleH, 30, kSingleBR) + "  " + side;
        case 21:
            return line(kDoubleBL, kDoubleH, 36, kDoubleBR);
        default:
            return line(kDoubleV, ' ', 36, kDoubleV);
    }
}

// The panel's rows 2 to 24, between its side lines.
constexpr std::array<std::string_view, 23> kPanelLines{
    " KEY SHORTCUTS: ", " -------------- ",  " ]   - SQR      ", " %   - Percent  ",
    " /   - Division ", " *   - Multip.  ",  " -   - Subtrac. ", " [   - x^2      ",
    " ^   - x^y      ", " !   - Factor.  ",  " :   - MOD      ", " +   - Addition ",
    " =   - Compute  ", " m   - M+       ",  " M   - M-       ", " r   - MR       ",
    " c   - MC       ", " \\   - +/-      ", " DEL - AC       ", " Bck - C        ",
    " s   - Snd      ", " ?   - About    ",  " ESC - OFF      ",
};

std::string PanelRow(int row) {
    if (row == 1) return kSingleTL + std::string(12, kSingleH) + "[F1]" + kSingleTR;
    if (row == 25) return kSingleBL + std::string(16, kSingleH) + kSingleBR;
    return kSingleV + std::string(kPanelLines[row - 2]) + kSingleV;
}

}  // namespace

void DrawFrame(bool showPanel) {
    SetColor(7, 1);
    for (int row = kFrameTop; row <= kFrameBottom; ++row) {
        SetCursor(row, kFrameLeft);
        PutText(FrameRow(row));
    }
    if (showPanel) {
        for (int row = 1; row <= 25; ++row) {
            SetCursor(row, kPanelLeft);
            PutText(PanelRow(row));
        }
    }
    SetColor(7, 0);
}

void TogglePanel() {
    std::string display;
    for (int col = 26; col <= 55; ++col) display += static_cast<char>(ReadCell(8, col, 0));
    CopyPage(1, 0);
    ShortcutPanelOn = !ShortcutPanelOn;
    DrawFrame(ShortcutPanelOn);
    for (int number = 1; number <= kButtonCount; ++number) DrawButton(ButtonId{number}, Released);
    SetColor(10, 0);
    SetCursor(8, 26);
    PutText(display);
    SetColor(7, 0);
}

}  // namespace zentrix

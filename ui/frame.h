// The calculator's frame with its display box, and the key-shortcut panel at the right.
#pragma once

namespace zentrix {

extern bool ShortcutPanelOn;

// Draws the frame, and the panel when showPanel is set; never erases a panel.
void DrawFrame(bool showPanel);
// F1: brings back the user's screen, flips the panel and redraws the calculator over it,
// keeping the display line's characters.
void TogglePanel();

}  // namespace zentrix

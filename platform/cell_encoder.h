// Turns the cells that changed into the fewest terminal bytes: cells of one colour are
// written together, runs of one glyph are repeated and blank runs erased where the terminal
// can, and the cursor takes the shortest way between them.
#pragma once

#include <string>

#include "platform/renderer.h"

namespace zentrix {

// Appends a whole new frame of `wanted` and sets `state` to match. Where the terminal erases
// in the current background colour, the screen is cleared in the colour of most of its blank
// cells and only the other cells are written; elsewhere every cell is.
void AppendFullFrame(const Page& wanted, RendererState& state, const TerminalTraits& traits,
                     TerminalSize size, std::string& out);

// Appends the bytes that make the terminal show `wanted` where it shows `state.shown` now,
// and updates `state`.
void AppendChangedCells(const Page& wanted, RendererState& state, const TerminalTraits& traits,
                        TerminalSize size, std::string& out);

}  // namespace zentrix

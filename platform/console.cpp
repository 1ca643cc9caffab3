// Console life cycle and presentation of page 0 on the terminal.
#include "platform/console.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/console_state.h"
#include "platform/speaker_ports.h"
#include "platform/terminal_query.h"

namespace zentrix {
namespace {
ConsoleState console;
bool consoleStarted = false;

// From now on the terminal counts as in the program's modes: the backend's own restore needs
// only to leave them.
void ModesEntered(ConsoleState& c) {
    c.backend->SetModeSequences(std::move(c.modesUnsent), std::move(c.leaveModes));
    c.modesUnsent.clear();
    c.leaveModes.clear();
}

}  // namespace

ConsoleState& Console() {
    return console;
}

void StartConsole(Backend& backend, const TerminalTraits& traits) {
    // A console started before (tests start many) is made afresh where it lies: a fresh record
    // assigned from a temporary would cost a second one on the stack, written and copied. The
    // program's own start finds the record as it was built, and builds no other.
    if (consoleStarted) {
        std::destroy_at(&console);
        std::construct_at(&console);
    }
    consoleStarted = true;
    console.backend = &backend;
    ResetSpeakerPorts();
    console.traits = traits;
    console.mouse = backend.HasMouse();
    console.modesUnsent = EnterModesSequence(traits, console.mouse);
    console.leaveModes = LeaveModesSequence(traits);
    if (traits.askColors) {
        // On the program's own screen, which the first frame clears, so that a terminal that
        // does not understand the question shows nothing of it: the modes go out alone.
        SendToTerminal({});
        console.traits.colors = AskTerminalColors(backend, console.input.pending);
        console.input.pendingSince = backend.Now();
        return;
    }
    // Should the program end or stop before its first output, the terminal gets the modes
    // and their undoing together, and ends up exactly as it would after a frame.
    backend.SetModeSequences(console.modesUnsent, console.modesUnsent + console.leaveModes);
}

void SendToTerminal(std::string_view bytes) {
    ConsoleState& c = console;
    if (c.modesUnsent.empty()) {
        c.backend->Write(bytes);
        return;
    }
    std::string out = c.modesUnsent;
    out += bytes;
    // Before the write, which may block: from its first byte the terminal is in the modes.
    ModesEntered(c);
    c.backend->Write(out);
}

bool ShowsBrightBackgrounds() {
    return console.traits.colors != ColorMode::kVgaConsole;
}

void PresentScreen() {
    ConsoleState& c = console;
    unsigned events = c.backend->TakeEvents();
    if (events != 0) {
        c.renderer.valid = false;
        c.screen.changed = true;
    }
    if (!c.screen.changed && !c.screen.bell) return;
    const ScreenState& s = c.screen;
    ScreenView view{&s.pages[0], s.row, s.col, s.cursorVisible};
    std::string bytes = RenderFrame(view, c.renderer, c.traits, c.backend->Size());
    if (c.screen.bell) bytes += '\a';
    c.screen.changed = false;
    c.screen.bell = false;
    if (!bytes.empty()) {
        SendToTerminal(bytes);
        c.input.activity = true;
        if (!c.frameShown) {
            c.frameShown = true;
            c.backend->FirstFrameShown();
        }
    }
}

void EndProgram(int code) {
    PresentScreen();
    console.backend->Speaker(0);
    console.backend->Exit(code);
    std::abort();  // Exit never returns; this keeps the promise if a backend breaks it
}

}  // namespace zentrix

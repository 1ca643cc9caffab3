// Console life cycle and presentation of page 0 on the terminal.
#include "platform/console.h"

#include <cstdlib>

#include "platform/console_state.h"
#include "platform/speaker_ports.h"
#include "platform/terminal_query.h"

namespace zentrix {
namespace {
ConsoleState console;
}  // namespace

ConsoleState& Console() {
    return console;
}

void StartConsole(Backend& backend, const TerminalTraits& traits) {
    console = ConsoleState{};
    console.backend = &backend;
    ResetSpeakerPorts();
    console.traits = traits;
    console.mouse = backend.HasMouse();
    std::string enter = EnterModesSequence(traits, console.mouse);
    backend.SetModeSequences(enter, LeaveModesSequence(traits));
    backend.Write(enter);
    if (traits.askColors) {
        // On the program's own screen, which the first frame clears, so that a terminal that
        // does not understand the question shows nothing of it.
        console.traits.colors = AskTerminalColors(backend, console.input.pending);
        console.input.pendingSince = backend.Now();
    }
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
        c.backend->Write(bytes);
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

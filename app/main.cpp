// Zentrix: a desk calculator for the terminal.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/shell.h"
#include "platform/console.h"
#include "platform/linux/terminal_backend.h"
#include "platform/linux/terminal_device.h"
#include "platform/linux/terminfo_abilities.h"

int main(int argc, char* argv[]) {
    if (std::optional<int> code = zentrix::AnswerCommandLine(argc, argv)) return *code;

    // The character set decides glyphs and UTF-8 output. Numbers are always read and
    // written with "." whatever the locale: LC_NUMERIC stays "C".
    std::setlocale(LC_CTYPE, "");  // NOLINT(concurrency-mt-unsafe): no other thread yet
    zentrix::TerminalEnvironment env;
    env.term = std::getenv("TERM");
    env.colorterm = std::getenv("COLORTERM");
    env.codeset = nl_langinfo(CODESET);
    env.screenSession = std::getenv("STY");
    env.tmuxSession = std::getenv("TMUX");
    env.virtualConsole = zentrix::OnVirtualConsole(STDIN_FILENO);
    if (env.virtualConsole) {
        env.consoleBrightBackgrounds = zentrix::VirtualConsoleShowsBrightBackgrounds();
    }
    zentrix::TerminalTraits traits = zentrix::DetectTerminalTraits(env);
    if (!traits.addressable) {
        std::fprintf(stderr, "zentrix: this terminal (TERM=%s) cannot place the cursor\n",
                     env.term);
        return 1;
    }
    // On the Linux console its own description counts, whatever TERM names.
    zentrix::ReadTerminfoAbilities(traits.linuxConsole ? "linux" : env.term, traits);

    std::string error;
    std::unique_ptr<zentrix::Backend> backend =
        zentrix::OpenTerminalBackend(traits.linuxConsole, error);
    if (!backend) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    zentrix::StartConsole(*backend, traits);
    zentrix::Startup();
}

// Zentrix: a desk calculator for the terminal.
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/shell.h"
#include "platform/console.h"
#include "platform/linux/terminal_backend.h"
#include "platform/linux/terminfo_abilities.h"

int main(int argc, char* argv[]) {
    if (std::optional<int> code = zentrix::AnswerCommandLine(argc, argv)) return *code;

    // The character set decides glyphs and UTF-8 output. Numbers are always read and
    // written with "." whatever the locale: LC_NUMERIC stays "C".
    std::setlocale(LC_CTYPE, "");
    const char* term = std::getenv("TERM");
    const char* colorterm = std::getenv("COLORTERM");
    zentrix::TerminalTraits traits =
        zentrix::DetectTerminalTraits(term, colorterm, nl_langinfo(CODESET));
    zentrix::ReadTerminfoAbilities(term, traits);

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

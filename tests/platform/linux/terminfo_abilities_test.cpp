// Erase and repeat sequences only for terminals whose description has them, and never the
// repeat inside a multiplexer, whatever TERM says there.
#include "platform/linux/terminfo_abilities.h"

#include <gtest/gtest.h>

namespace zentrix {
namespace {

TEST(TerminfoAbilitiesTest, FromTheDescriptionOfTerm) {
    struct Case {
        const char* term;
        Multiplexer multiplexer;
        bool erase, repeat;
    };
    using enum Multiplexer;
    static const Case kCases[] = {
        {"xterm-256color", kNone, true, true},
        {"xterm", kNone, true, true},
        {"linux", kNone, true, false},    // the console erases, has no repeat
        {"screen", kNone, false, false},  // screen erases in its own colours
        {"vt100", kNone, false, false},
        {"no-such-terminal", kNone, false, false},
        {nullptr, kNone, false, false},
        {"xterm-256color", kTmux, true, false},
        {"xterm-256color", kScreen, false, false},
    };
    for (const Case& c : kCases) {
        TerminalTraits traits;
        traits.multiplexer = c.multiplexer;
        traits.eraseInColor = traits.repeatGlyph = true;  // both are decided afresh
        ReadTerminfoAbilities(c.term, traits);
        SCOPED_TRACE(::testing::Message() << (c.term ? c.term : "(no TERM)") << " multiplexer "
                                          << static_cast<int>(c.multiplexer));
        EXPECT_EQ(traits.eraseInColor, c.erase);
        EXPECT_EQ(traits.repeatGlyph, c.repeat);
    }
}

}  // namespace
}  // namespace zentrix

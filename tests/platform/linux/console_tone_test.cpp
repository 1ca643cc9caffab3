// The Linux console's tone generator, where there is no console.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/linux/tone_output.h"

namespace zentrix {
namespace {

// The console's tone generator answers only on a Linux console; anything else is refused, so
// the program falls back to silence.
TEST(ConsoleToneOutputTest, IsRefusedWhereThereIsNoConsole) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    EXPECT_EQ(OpenConsoleToneOutput(pipeFds[1]), nullptr);
    EXPECT_EQ(OpenConsoleToneOutput(-1), nullptr);
    close(pipeFds[0]);
    close(pipeFds[1]);
}

}  // namespace
}  // namespace zentrix

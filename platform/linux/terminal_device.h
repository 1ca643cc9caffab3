// What the terminal device itself says, where the environment variables may be missing or
// wrong (TERM is often unset on a virtual console reached without a login shell).
#pragma once

namespace zentrix {

// Whether the terminal on `fd` is a Linux virtual console.
bool OnVirtualConsole(int fd);

// Whether the driver that draws the virtual consoles shows bright backgrounds (the
// framebuffer console) or blinks instead (VGA text mode).
bool VirtualConsoleShowsBrightBackgrounds();

}  // namespace zentrix

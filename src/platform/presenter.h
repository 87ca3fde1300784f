// The desktop presenter's own control, used by the desktop's button source.
#pragma once

namespace vek {

// Switches between the window and fullscreen at the desktop's resolution and
// remembers the choice in the display file.
void ToggleFullscreen();

}  // namespace vek

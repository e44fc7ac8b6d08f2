#pragma once

namespace rs {

// F2 with "DevTools" set switches the developer mode.
void toggleDevTools();
// Once per frame while the developer mode is on, after the guarded block.
void devToolsFrame();

} // namespace rs

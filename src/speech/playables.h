#pragma once

namespace rs {

// One step of every active conversation, once per frame.
void advancePlayables();

} // namespace rs

#include "speech/playables.h"

namespace rs {

void advancePlayables() {}

} // namespace rs

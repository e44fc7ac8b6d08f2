#include "activity/startup_objects.h"

namespace rs {

void createActivityObjects() {}

} // namespace rs

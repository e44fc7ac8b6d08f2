/*
 * Hands out the default data folder, a path fixed at compile time.
 */
#include "tools/commands.h"

std::string tool::defaultDataFolder() {
    return RILLSTONE_PACKAGE_DIR;
}

// Lets a recorder see every hook call the plug-in makes in a binary linked with the simulated
// game (hook_wraps.cpp wraps the hook functions at link time).
#pragma once

#include "host/script_hook.h"

#include <cstdint>

namespace bench {

class HookObserver {
  public:
    virtual ~HookObserver() = default;
    virtual void onInit(std::uint64_t hash) = 0;
    virtual void onPush(std::uint64_t value) = 0;
    virtual void onCall(const std::uint64_t* slots) = 0;
    // The script resumes after the wait.
    virtual void onWaitEnded(HookDword ms) = 0;
};

// Null to stop observing. Set only while the script is not running.
void setHookObserver(HookObserver* observer);

} // namespace bench

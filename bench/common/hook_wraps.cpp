// The hook functions the plug-in calls, wrapped at link time (-Wl,--wrap) in the binaries linked
// with the simulated game: to count them and to let a recorder watch them.
#include "allocation_counts.h"
#include "hook_observer.h"

namespace {

bench::HookObserver* observer = nullptr;

struct HookScope {
    HookScope() { bench::hookEntered(); }
    ~HookScope() { bench::hookLeft(); }
};

} // namespace

namespace bench {
void setHookObserver(HookObserver* o) {
    observer = o;
}
} // namespace bench

extern "C" {
void __real_nativeInit(std::uint64_t hash);
void __real_nativePush64(std::uint64_t value);
std::uint64_t* __real_nativeCall();
void __real_scriptWait(HookDword ms);

void __wrap_nativeInit(std::uint64_t hash) {
    HookScope scope;
    if (observer) observer->onInit(hash);
    __real_nativeInit(hash);
}
void __wrap_nativePush64(std::uint64_t value) {
    HookScope scope;
    if (observer) observer->onPush(value);
    __real_nativePush64(value);
}
std::uint64_t* __wrap_nativeCall() {
    HookScope scope;
    bench::hostCallCounted();
    std::uint64_t* slots = __real_nativeCall();
    if (observer) observer->onCall(slots);
    return slots;
}
void __wrap_scriptWait(HookDword ms) {
    HookScope scope;
    bench::scriptWaitCounted();
    __real_scriptWait(ms);
    if (observer) observer->onWaitEnded(ms);
}
}

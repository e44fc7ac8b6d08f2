// Runs the plug-in's script entry as a coroutine of the driver: resume() runs it until its
// next scriptWait (or its end); yield() is that wait, seen from the script's side.
#pragma once

#include "host/script_hook.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace sim {

// Thrown out of scriptWait when the game tears the script down (native build only).
struct ScriptTerminated {};

class ScriptFibre {
  public:
    explicit ScriptFibre(HookScriptEntry entry);
    ~ScriptFibre();
    ScriptFibre(const ScriptFibre&) = delete;
    ScriptFibre& operator=(const ScriptFibre&) = delete;

    // Driver side: the milliseconds the script asked to wait, or nothing once it has returned.
    std::optional<std::uint32_t> resume();
    bool finished() const;
    // Script side.
    void yield(std::uint32_t ms);
    bool onScript() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sim

// rillstone check [DIR] [--log]: the findings of a data folder, one "file:line: message" each.
#include "tools/check_folder.h"
#include "tools/commands.h"
#include "tools/folder_entries.h"

#include <cstdio>

// The last argument without a leading dash names the folder, so an earlier one is silently
// replaced. An unknown option or a missing folder returns 1 before anything is loaded; otherwise
// the findings decide the status.
int tool::checkCommand(const Args& args) {
    std::string folder = "Rillstone";
    bool showLog = false;
    for (const std::string& arg : args) {
        if (arg == "--log")
            showLog = true;
        else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "rillstone check: unknown option '%s'\n", arg.c_str());
            return 1;
        } else
            folder = arg;
    }
    // Trailing slashes go so the folder prints cleanly in each message: "data//" becomes "data",
    // while the size test keeps a lone "/" from becoming empty.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (!isFolder(folder)) {
        std::printf("%s: error: no such folder (the plug-in reads Rillstone/ in the game's folder)\n",
                    folder.c_str());
        return 1;
    }
    const CheckResult result = checkFolder(folder);
    for (const Finding& f : result.findings.all())
        std::fputs(formatFinding(folder, f).c_str(), stdout);
    if (!result.rewardOdds.empty()) {
        // The blank line separates the odds from findings above them, so it is left out when there
        // are none.
        if (!result.findings.all().empty()) std::putchar('\n');
        std::fputs(result.rewardOdds.c_str(), stdout);
    }
    if (showLog) std::printf("\nwhat the plug-in logs while reading it:\n%s", result.pluginLog.c_str());
    std::printf("\n%s: %d error(s), %d warning(s)\n", folder.c_str(), result.findings.errors(),
                result.findings.warnings());
    return result.findings.exitStatus();
}

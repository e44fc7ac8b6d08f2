/*
 * Fills the item's display name from the host into the notice's Lang.dat format and queues the
 * result through showHelpText, so that it appears at the next flushHelpText.
 */
#include "facade/item_notice.h"

#include "data/data_files.h"
#include "data/dict_data_file.h"
#include "facade/text.h"
#include "host/ops/text.h"

#include <string>

namespace rs {

namespace {

constexpr std::size_t maxNoticeLength = 199;

std::string itemNotAddedText(const std::string& format, const char* itemName) {
    std::string text = format;
    const std::size_t at = text.find("%s");
    // A null name leaves nothing where the placeholder stood; a format without a placeholder is
    // shown as it is.
    if (at != std::string::npos) text.replace(at, 2, itemName ? itemName : "");
    if (text.size() > maxNoticeLength) text.resize(maxNoticeLength);
    return text;
}

} // namespace

void showItemNotAddedNotice(std::uint32_t itemHash) {
    const char* name = ops::itemDisplayName(0, itemHash);
    showHelpText(itemNotAddedText(langFile().getString("tutorial.inventory_item_could_not_be_added"), name),
                 5000);
}

} // namespace rs

/*
 * Creates the facade's shared blocks and destroys them where their forward-declared types are
 * complete.
 */
#include "facade/facade_objects.h"

#include "facade/feed_blocks.h"
#include "facade/help_text.h"

namespace rs {

FacadeObjects::FacadeObjects()
    : helpSlot(std::make_unique<HelpMessageSlot>()), feedBlocks(std::make_unique<FeedBlocks>()) {}

FacadeObjects::~FacadeObjects() = default;

} // namespace rs

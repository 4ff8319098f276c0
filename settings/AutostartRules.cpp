/*
 * Without a mark nothing happens; with one, the entry's presence decides the action.
 */
#include "settings/AutostartRules.h"

namespace autostart {

OnStart AutostartOnStart(bool marked, bool entryExists) {
    if (!marked) return OnStart::Nothing;
    return entryExists ? OnStart::DropMark : OnStart::WriteEntry;
}

}  // namespace autostart

/*
 * Hands out the one process-wide settings record, built on the first call.
 */
#include "core/startup/globals.h"

namespace core {

TGlobals &Globals() {
    static TGlobals globals;
    return globals;
}

} // namespace core

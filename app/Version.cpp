/*
 * Supplies the program's version as a dotted string for display.
 */
#include "app/Version.h"

namespace TidemarkVersion {
const char* text() {
    return "1.8.0";
}
} // namespace TidemarkVersion

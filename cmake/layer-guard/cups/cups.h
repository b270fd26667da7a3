// Stands in for CUPS's own header in front of the include path of the code above platform/
// (see CMakeLists.txt), so that an include of the library fails there too.
#error "CUPS belongs to platform/: above it, print through the platform's PrinterJob (platform/printing)."
// A missing header ends the compilation here, before the library's own header goes on to
// fill the output with errors that follow from the one above.
#include <tidemark-layer-rule>

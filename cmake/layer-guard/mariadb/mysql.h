// Stands in for the MariaDB client library's own header in front of the include path of the code
// above platform/ (see CMakeLists.txt), so that a path-qualified include of the library fails too.
#error "libmariadb belongs to platform/: above it, use the platform's Database classes (platform/database)."
// A missing header ends the compilation here, before the library's own header goes on to
// fill the output with errors that follow from the one above.
#include <tidemark-layer-rule>

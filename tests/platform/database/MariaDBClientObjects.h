#pragma once

#include <cstddef>

// A result and a statement as MariaDB's client library lays them out, each describing one INT
// column, written into bytes of another type: code that reads such bytes as that library's own
// objects finds the column, and code that passes them over finds none.
void writeMariaDBResultWithOneColumn(unsigned char* bytes, std::size_t size);
void writeMariaDBStatementWithOneColumn(unsigned char* bytes, std::size_t size);

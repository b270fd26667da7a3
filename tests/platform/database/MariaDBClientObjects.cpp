/*
 * Fills caller-supplied bytes with a MariaDB MYSQL_RES or MYSQL_STMT whose single field is an INT
 * column named n, copying the whole struct over the start of the buffer.
 */
#include "MariaDBClientObjects.h"

#include <cstring>
#include <gtest/gtest.h>
#include <mysql.h>

namespace {

MYSQL_FIELD* oneIntColumn() {
    static char name[] = "n";
    // The field is static because the copied struct keeps a pointer to it, which must stay valid
    // after the function returns.
    static MYSQL_FIELD field = [] {
        MYSQL_FIELD made{};
        made.name = name;
        made.name_length = 1;
        made.type = MYSQL_TYPE_LONG;
        return made;
    }();
    return &field;
}

} // namespace

void writeMariaDBResultWithOneColumn(unsigned char* bytes, std::size_t size) {
    ASSERT_GE(size, sizeof(MYSQL_RES));
    MYSQL_RES result{};
    result.field_count = 1;
    result.fields = oneIntColumn();
    result.eof = 1;
    std::memcpy(bytes, &result, sizeof result);
}

void writeMariaDBStatementWithOneColumn(unsigned char* bytes, std::size_t size) {
    ASSERT_GE(size, sizeof(MYSQL_STMT));
    MYSQL_STMT statement{};
    statement.field_count = 1;
    statement.fields = oneIntColumn();
    std::memcpy(bytes, &statement, sizeof statement);
}

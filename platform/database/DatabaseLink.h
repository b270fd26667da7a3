#pragma once

namespace platform {

class Database;

// The tie from row sets and prepared statements back to their database. The database
// clears it when it is destroyed, so they fail cleanly afterwards instead of reaching a
// dead object.
class DatabaseLink {
public:
    Database* database = nullptr;
};

} // namespace platform

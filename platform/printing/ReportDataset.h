#pragma once

#include <QString>

namespace platform {

// The rows a report runs over, one at a time. Report::Run takes a RowSet directly; any other
// source of rows can be handed to it through this interface.
class ReportDataset {
public:
    virtual ~ReportDataset() = default;

    virtual void Rewind() = 0;      // back to the first row
    virtual bool AtEnd() const = 0; // past the last row (at once for no rows)
    virtual void NextRecord() = 0;
    // The text of the named column in the current row. A name the rows do not have raises
    // the source's error (a DatabaseException for a RowSet).
    virtual QString Field(const QString& name) const = 0;
};

} // namespace platform

#include "platform/database/RowData.h"

namespace platform::detail {

int RowData::find(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace platform::detail

#include "PrintingTestTools.h"

#include "platform/core/RuntimeException.h"

namespace printingtest {

QString ListDataset::Field(const QString& name) const {
    const qsizetype column = m_columns.indexOf(name);
    if (column < 0)
        throw platform::RuntimeException(QStringLiteral("No column %1").arg(name));
    return m_rows.at(m_row).at(column);
}

} // namespace printingtest

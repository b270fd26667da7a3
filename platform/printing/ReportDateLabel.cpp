#include "platform/printing/ReportDateLabel.h"

#include "platform/printing/ReportRunState.h"

#include <QLocale>

namespace platform {

ReportDateLabel::ReportDateLabel(const QString& name) : ReportLabel(name) {}

// In the program's language (the system's), as the date of birth beside it is written.
void ReportDateLabel::prepareText(const ReportRunState& state) {
    switch (DateStyle) {
    case LongDate:
        Text = QLocale().toString(state.started.date(), QLocale::LongFormat);
        break;
    case SQLDate:
        Text = state.started.toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case SQLDateTime:
        Text = state.started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    default:
        Text = QLocale().toString(state.started.date(), QLocale::ShortFormat);
        break;
    }
}

} // namespace platform

#pragma once

#include "platform/ui/DesktopUIControl.h"

#include <QPointer>
#include <QString>

class QPdfDocument;
class QPdfView;

namespace platform {

class FolderItem;

// A control that shows the pages of a PDF file, one below the other, scrolled in the
// control. It only displays: the file is read once when loaded and never changed.
class DesktopPDFPreview : public DesktopUIControl {
    Q_OBJECT
public:
    DesktopPDFPreview(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);
    ~DesktopPDFPreview() override;

    // Shows the file. True when it was read as a PDF; otherwise false, and the control shows
    // nothing.
    bool LoadFile(const QString& path);
    bool LoadFile(const FolderItem& file);
    // The shown file's native path (empty when nothing is shown) and its number of pages.
    QString FilePath() const { return m_path; }
    int PageCount() const;

    // Platform and test use.
    QPdfView* view() const;
    QPdfDocument* document() const { return m_document; }

private:
    QPointer<QPdfView> m_view;
    QPdfDocument* m_document;
    QString m_path;
};

} // namespace platform

#include "platform/printing/DesktopPDFPreview.h"

#include "platform/files/FolderItem.h"

#include <QPdfDocument>
#include <QPdfView>

namespace platform {

DesktopPDFPreview::DesktopPDFPreview(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent), m_view(new QPdfView(nullptr)), m_document(new QPdfDocument(this)) {
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setDocument(m_document);
    setWidget(m_view);
}

// The view goes first, in DesktopUIControl's destructor, and the document after it with the
// other children of this object: the view never points at a deleted document, so it is not
// told to let go of it (Qt warns about a view given no document).
DesktopPDFPreview::~DesktopPDFPreview() = default;

bool DesktopPDFPreview::LoadFile(const FolderItem& file) {
    return LoadFile(file.NativePath());
}

bool DesktopPDFPreview::LoadFile(const QString& path) {
    m_document->close();
    m_path.clear();
    if (m_document->load(path) != QPdfDocument::Error::None) {
        m_document->close();
        return false;
    }
    m_path = path;
    return true;
}

QPdfView* DesktopPDFPreview::view() const {
    return m_view.data();
}

int DesktopPDFPreview::PageCount() const {
    return m_path.isEmpty() ? 0 : m_document->pageCount();
}

} // namespace platform

#pragma once

#include "platform/files/FolderItem.h"
#include "platform/ui/DesktopWindow.h"

namespace platform {
class DesktopPDFPreview;
}

// The viewer the PDF report is shown in once it has been saved: one preview control that
// fills the window. It only displays the file.
class window_PDFView : public platform::DesktopWindow {
public:
    window_PDFView();
    ~window_PDFView() override;

    platform::DesktopPDFPreview* PDFViewer() const { return m_PDFViewer; }

    // Shows the file in the viewer; a null file changes nothing.
    void LoadPDF(const platform::FolderItem& file);

private:
    platform::DesktopPDFPreview* m_PDFViewer = nullptr;
};

// The viewer's single live instance. The first call makes it, and makes it again after it has
// been closed; a new viewer is visible at once.
class window_PDFView* window_PDFView();

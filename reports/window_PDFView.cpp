/*
 * Builds a resizable window with one PDF preview control locked to all four edges, loads a chosen
 * file into it, and hands out one shared instance that is rebuilt once the previous window has
 * been destroyed.
 */
#include "reports/window_PDFView.h"

#include "platform/printing/DesktopPDFPreview.h"

#include <QPointer>

window_PDFView::window_PDFView() {
    SetTitle(QStringLiteral("PDF View"));
    SetSize(800, 648);
    SetMinimumSize(64, 64);
    SetMaximumSize(32000, 32000);
    SetResizeable(true);
    SetLocation(Locations::MainScreen);

    // Bounds match the window's starting size, so with all four locks the preview keeps filling
    // the window as it is resized.
    m_PDFViewer = new platform::DesktopPDFPreview(this, QStringLiteral("PDFViewer"));
    m_PDFViewer->SetBounds(0, 0, 800, 648);
    m_PDFViewer->SetLocks(true, true, true, true);
    m_PDFViewer->SetTabIndex(0);
    m_PDFViewer->SetAllowTabStop(false);
}

window_PDFView::~window_PDFView() = default;

void window_PDFView::LoadPDF(const platform::FolderItem& file) {
    if (file.isNull())
        return;
    m_PDFViewer->LoadFile(file.NativePath());
}

class window_PDFView* window_PDFView() {
    // QPointer turns null when the window is destroyed, so the next call builds a fresh viewer
    // instead of returning a dangling pointer.
    static QPointer<class window_PDFView> instance;
    if (!instance) {
        instance = new class window_PDFView();
        instance->Show();
    }
    return instance;
}

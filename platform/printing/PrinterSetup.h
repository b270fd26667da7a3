#pragma once

#include <QString>

class QPrinter;

namespace platform {

// Printer settings: the paper, its orientation and the margins, all in points (72 to the
// inch). Report::Run lays a report out on the printable area (the paper less the margins);
// the print job draws with its origin at that area's top-left. The defaults, US Letter
// portrait with margins of 17 points, give a printable area of 578 x 758 points.
//
// Saved text form (Settings / SetSettings, and the optional file "PrinterSetup.txt" in the
// resources folder): one "key=value" per line; spaces around key and value are ignored, as
// are empty lines and lines starting with "#". Keys, each at most once, all optional:
//
//   paper=Letter            Letter, Legal, A4, A5, Executive, or Custom (then give width
//                           and height)
//   width=578               Custom paper width in points (portrait)
//   height=758              Custom paper height in points (portrait)
//   orientation=portrait    portrait or landscape (landscape swaps width and height)
//   margin-left=17          margins in points, 0 or more; the printable area that remains
//   margin-top=17           must be at least one point each way
//   margin-right=17
//   margin-bottom=17
//
// Numbers use "." as decimal separator whatever the locale. A text with an unknown key, a
// repeated key, a line without "=", or a value that does not fit is refused as a whole and
// the settings go back to their defaults.
class PrinterSetup {
public:
    PrinterSetup();

    static QString settingsFileName() { return QStringLiteral("PrinterSetup.txt"); }

    // The saved text form of the current settings, which SetSettings reads back unchanged.
    QString Settings() const;
    // Takes settings from their saved text form; false, and the defaults, when refused.
    bool SetSettings(const QString& text);
    // Reads the settings from a file. A missing, unreadable or refused file gives the
    // defaults and false.
    bool LoadSettingsFile(const QString& path);

    // The paper in points, as oriented.
    double PageWidth() const;
    double PageHeight() const;
    // The printable area: its top-left on the paper and its size, in points.
    double PageLeft() const { return m_marginLeft; }
    double PageTop() const { return m_marginTop; }
    double Width() const { return PageWidth() - m_marginLeft - m_marginRight; }
    double Height() const { return PageHeight() - m_marginTop - m_marginBottom; }

    bool Landscape() const { return m_landscape; }
    QString PaperName() const { return m_paper; }

    void SetLandscape(bool landscape) { m_landscape = landscape; }
    // A named paper (as in the text form) or Custom with its portrait size in points; false
    // for an unknown name or a size that is not positive.
    bool SetPaper(const QString& name, double width = 0, double height = 0);
    // False (nothing changed) when a margin is negative or leaves no printable area.
    bool SetMargins(double left, double top, double right, double bottom);

    // Platform use: hands the settings to a printer, and takes the printer's page back
    // (after the printer dialog the user may have chosen another paper).
    void applyTo(QPrinter& printer) const;
    void takeFrom(const QPrinter& printer);

private:
    void reset();

    QString m_paper;
    double m_paperWidth = 612; // portrait
    double m_paperHeight = 792;
    bool m_landscape = false;
    double m_marginLeft = 17, m_marginTop = 17, m_marginRight = 17, m_marginBottom = 17;
};

} // namespace platform

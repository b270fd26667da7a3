#pragma once

#include "platform/printing/ReportControl.h"

#include <QColor>
#include <QString>
#include <functional>

namespace platform {

struct ReportRunState;

// A text in a box. Texts print on one line and are placed in the box by TextAlign (the text's
// left edge at the box's left, its centre at the box's centre, or its right edge at the box's
// right) and VerticalAlign. A text wider than its box prints smaller, down to 6 points, and
// past that is cut short with an ellipsis, so it never runs into its neighbours; unless the
// label can grow (CanGrow), when it keeps its size and every word.
class ReportLabel : public ReportControl {
public:
    enum { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 }; // TextAlign
    enum { AlignTop = 0, AlignMiddle = 1, AlignBottom = 2 }; // VerticalAlign

    explicit ReportLabel(const QString& name);
    ~ReportLabel() override;

    // Box, in the report's units from the top-left of the section.
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;

    QString Text;
    QString TextFont;     // empty: the drawing context's default face
    double TextSize = 12; // in points
    int TextUnit = 0;     // 0: points, the only unit offered
    QColor TextColor = QColor(0, 0, 0);
    QColor BackColor = QColor(255, 255, 255);
    bool HasBackColor = false; // paint BackColor behind the box
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int TextAlign = AlignLeft;
    int VerticalAlign = AlignMiddle;
    // A label that can grow prints its whole text at its own size: a text wider than the box
    // wraps onto further lines within the box's width, breaking between words (and inside a
    // word that is wider than the box by itself), and the box grows downwards by a line for
    // each further line. The band of its section grows with it: whatever lies at or below the
    // box's bottom moves down, and lines that reach past the box's bottom stretch. The engine
    // then measures the band before laying it out, so in such a section BeforePrinting is
    // raised when the run finds where the pages break as well as when the page is laid out.
    bool CanGrow = false;
    // A label that can grow, with one line of text, prints again on each further part of a band
    // split over pages (see Report); this note, when set, prints there as a line under its text
    // ("(continued)").
    QString ContinuedNote;

    // Raised each time the engine is about to print the label (once per page for a label of
    // the page header or footer, once per row for a label of the body), after the engine has
    // put its own text in (a field's column value, a date, a page number). The handler may
    // change Text; what Text then holds is printed. The label is raised synchronously inside
    // Report::Run, so an exception from the handler ends the run and reaches Run's caller.
    std::function<void(ReportLabel& label)> BeforePrinting;

    // Engine use: sets the text this label prints for the current band.
    virtual void prepareText(const ReportRunState& state);
};

} // namespace platform

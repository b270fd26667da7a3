#include "reports/ReportReadings.h"

#include "platform/graphics/Color.h"
#include "platform/printing/ReportGroup.h"

using namespace platform;

namespace {

// The layout's text sizes (12 for the table, 16 for the title row) are its design sizes. Each
// kind of text prints at one size, measured on the report's page (Helvetica, that is Nimbus
// Sans with Helvetica's widths). Fonts are drawn at whole pixels, which on a page of 72 units to
// the inch are whole points, so only whole sizes print:
// - the values of the table, 7 points: at 8, "2026-12-31 23:59:59" is 74.1 points wide and
//   fldDateTime's box 72 ("Moderate" and "Before" fit at 8, "Extreme" at 9);
// - the column heads, bold, at the values' size: nothing on the page prints smaller than the
//   values;
// - the title row, bold, 9 points: at 10, "Tidemark Report:" is wider than its 1.09 inch.
// Every text keeps its size and every word: one wider than its box (a long medication, a long
// name, a head) wraps onto further lines inside the box, and its row grows to hold them.
constexpr double kValueSize = 7;
constexpr double kTitleRowSize = 9;

double printedSize(double designSize) {
    return designSize >= 16 ? kTitleRowSize : kValueSize;
}

// A column head spans its column, from its own left edge to 0.04 inch short of the column's
// right rule, so that a head wraps between its words rather than inside one.
double headWidth(double left, double rightRule) {
    return rightRule - 0.04 - left;
}

enum Align { Left = ReportLabel::AlignLeft, Centre = ReportLabel::AlignCenter, Right = ReportLabel::AlignRight };

// The settings every text of the report shares.
template <class T>
std::shared_ptr<T> makeText(Report* report, const QString& name, double left, double top, double width, double height,
                            double size, bool bold, bool underline, int align) {
    auto label = std::make_shared<T>(name);
    label->Left = left;
    label->Top = top;
    label->Width = width;
    label->Height = height;
    label->TextFont = QStringLiteral("Helvetica");
    label->TextUnit = 0;
    label->TextColor = RGB(0, 0, 0);
    label->BackColor = RGB(255, 255, 255);
    label->HasBackColor = false;
    label->VerticalAlign = ReportLabel::AlignMiddle;
    label->TextSize = printedSize(size);
    label->CanGrow = true;
    label->Bold = bold;
    label->Italic = false;
    label->Underline = underline;
    label->TextAlign = align;
    label->SetReport(report);
    return label;
}

std::shared_ptr<ReportLabel> makeLabel(Report* report, const QString& name, double left, double top, double width,
                                       double height, const QString& text, double size, bool bold, bool underline,
                                       int align) {
    auto label = makeText<ReportLabel>(report, name, left, top, width, height, size, bold, underline, align);
    label->Text = text;
    return label;
}

// Body fields: 12 points, plain; the design text is replaced by the column's value.
std::shared_ptr<ReportField> makeField(Report* report, const QString& name, const QString& column, double left,
                                       double width, int align, const QString& designText) {
    auto field = makeText<ReportField>(report, name, left, 0.05, width, 0.14, 12, false, false, align);
    field->DataField = column;
    field->OutputFormat = QString();
    field->Text = designText;
    return field;
}

std::shared_ptr<ReportLineShape> makeLine(Report* report, const QString& name, double x1, double y1, double x2,
                                          double y2) {
    auto line = std::make_shared<ReportLineShape>(name);
    line->X1 = x1;
    line->Y1 = y1;
    line->X2 = x2;
    line->Y2 = y2;
    line->LineColor = RGB(0, 0, 0);
    line->LineStyle = 0;
    line->SetReport(report);
    return line;
}

} // namespace

ReportReadings::ReportReadings() : Report(Unit::Inches) {
    Report* self = this;

    LineShape1 = makeLine(self, QStringLiteral("LineShape1"), 0.74, 0.56, 0.74, 0.76);
    lblDateTime = makeLabel(self, QStringLiteral("lblDateTime"), 0.78, 0.59, headWidth(0.78, 1.90), 0.14,
                            QStringLiteral("Date and Time"), 12, true, false, Left);
    lblReading = makeLabel(self, QStringLiteral("lblReading"), 1.94, 0.59, headWidth(1.94, 2.79), 0.14,
                           QStringLiteral("Reading (mg/dL)"), 12, true, false, Left);
    lblMeal = makeLabel(self, QStringLiteral("lblMeal"), 2.83, 0.59, headWidth(2.83, 3.30), 0.14,
                        QStringLiteral("Meal"), 12, true, false, Left);
    lblMedication = makeLabel(self, QStringLiteral("lblMedication"), 3.32, 0.59, headWidth(3.32, 4.68), 0.14,
                              QStringLiteral("Medication"), 12, true, false, Left);
    lblActivity = makeLabel(self, QStringLiteral("lblActivity"), 4.74, 0.59, headWidth(4.74, 5.28), 0.14,
                            QStringLiteral("Activity"), 12, true, false, Left);
    lblIllness = makeLabel(self, QStringLiteral("lblIllness"), 5.36, 0.59, headWidth(5.36, 5.80), 0.14,
                           QStringLiteral("Illness"), 12, true, false, Left);
    lblStressed = makeLabel(self, QStringLiteral("lblStressed"), 5.84, 0.59, headWidth(5.84, 6.39), 0.14,
                            QStringLiteral("Stressed"), 12, true, false, Left);
    lblRoutineChange = makeLabel(self, QStringLiteral("lblRoutineChange"), 6.43, 0.59, headWidth(6.43, 7.25), 0.14,
                                 QStringLiteral("Routine Change"), 12, true, false, Left);
    LineShape2 = makeLine(self, QStringLiteral("LineShape2"), 1.90, 0.56, 1.90, 0.76);
    LineShape3 = makeLine(self, QStringLiteral("LineShape3"), 2.79, 0.56, 2.79, 0.76);
    LineShape4 = makeLine(self, QStringLiteral("LineShape4"), 3.30, 0.56, 3.30, 0.76);
    LineShape5 = makeLine(self, QStringLiteral("LineShape5"), 4.68, 0.56, 4.68, 0.76);
    LineShape6 = makeLine(self, QStringLiteral("LineShape6"), 5.28, 0.56, 5.28, 0.76);
    LineShape7 = makeLine(self, QStringLiteral("LineShape7"), 0.74, 0.56, 7.25, 0.56);
    LineShape8 = makeLine(self, QStringLiteral("LineShape8"), 5.80, 0.56, 5.80, 0.76);
    LineShape9 = makeLine(self, QStringLiteral("LineShape9"), 6.39, 0.56, 6.39, 0.76);
    LineShape10 = makeLine(self, QStringLiteral("LineShape10"), 7.25, 0.56, 7.25, 0.76);
    lblTidemarkReport = makeLabel(self, QStringLiteral("lblTidemarkReport"), 0.80, 0.30, 1.09, 0.14,
                                  QStringLiteral("Tidemark Report:"), 16, true, false, Left);
    dlReportDate =
        makeText<ReportDateLabel>(self, QStringLiteral("dlReportDate"), 1.93, 0.29, 0.76, 0.15, 16, true, true, Left);
    dlReportDate->DateStyle = ReportDateLabel::ShortDate;
    lblName = makeLabel(self, QStringLiteral("lblName"), 3.42, 0.29, 1.26, 0.15, QStringLiteral("Name"), 16, true, true,
                        Left);
    lblName->BeforePrinting = [this](ReportLabel& label) { lblName_BeforePrinting(label); };
    lblMyName = makeLabel(self, QStringLiteral("lblMyName"), 2.83, 0.30, 0.56, 0.14, QStringLiteral("Name:"), 16, true,
                          false, Right);
    lblMyDOB = makeLabel(self, QStringLiteral("lblMyDOB"), 4.97, 0.30, 0.56, 0.14, QStringLiteral("DOB:"), 16, true,
                         false, Right);
    lblDOB =
        makeLabel(self, QStringLiteral("lblDOB"), 5.57, 0.29, 1.26, 0.15, QStringLiteral("DOB"), 16, true, true, Left);
    lblDOB->BeforePrinting = [this](ReportLabel& label) { lblDOB_BeforePrinting(label); };

    fldDateTime = makeField(self, QStringLiteral("fldDateTime"), QStringLiteral("DateTime"), 0.82, 1.00, Left,
                            QStringLiteral("Date Time"));
    // A reading whose medication goes on over pages shows its date on every page it takes.
    fldDateTime->ContinuedNote = QStringLiteral("(continued)");
    fldReading = makeField(self, QStringLiteral("fldReading"), QStringLiteral("Reading"), 1.94, 0.75, Centre,
                           QStringLiteral("Reading"));
    fldMeal =
        makeField(self, QStringLiteral("fldMeal"), QStringLiteral("Meal"), 2.84, 0.38, Centre, QStringLiteral("Meal"));
    fldMedication = makeField(self, QStringLiteral("fldMedication"), QStringLiteral("Medication"), 3.38, 1.25, Left,
                              QStringLiteral("Medication"));
    fldActivity = makeField(self, QStringLiteral("fldActivity"), QStringLiteral("Activity"), 4.74, 0.51, Centre,
                            QStringLiteral("Activity"));
    fldIllness = makeField(self, QStringLiteral("fldIllness"), QStringLiteral("Illness"), 5.36, 0.38, Centre,
                           QStringLiteral("Illness"));
    fldStressed = makeField(self, QStringLiteral("fldStressed"), QStringLiteral("Stressed"), 5.91, 0.38, Centre,
                            QStringLiteral("Stressed"));
    fldRoutineChange = makeField(self, QStringLiteral("fldRoutineChange"), QStringLiteral("RoutineChange"), 6.50, 0.62,
                                 Centre, QStringLiteral("Routine Change"));
    LineShape13 = makeLine(self, QStringLiteral("LineShape13"), 1.90, 0.01, 1.90, 0.25);
    LineShape14 = makeLine(self, QStringLiteral("LineShape14"), 2.79, 0.01, 2.79, 0.25);
    LineShape15 = makeLine(self, QStringLiteral("LineShape15"), 2.79, 0.01, 2.79, 0.25);
    LineShape16 = makeLine(self, QStringLiteral("LineShape16"), 3.30, 0.01, 3.30, 0.25);
    LineShape17 = makeLine(self, QStringLiteral("LineShape17"), 4.68, 0.01, 4.68, 0.25);
    LineShape18 = makeLine(self, QStringLiteral("LineShape18"), 5.28, 0.01, 5.28, 0.25);
    LineShape19 = makeLine(self, QStringLiteral("LineShape19"), 5.80, 0.01, 5.80, 0.25);
    LineShape21 = makeLine(self, QStringLiteral("LineShape21"), 6.39, 0.01, 6.39, 0.25);
    LineShape22 = makeLine(self, QStringLiteral("LineShape22"), 7.25, 0.01, 7.25, 0.25);
    LineShape23 = makeLine(self, QStringLiteral("LineShape23"), 0.75, 0.23, 7.25, 0.23);
    LineShape12 = makeLine(self, QStringLiteral("LineShape12"), 0.74, 0.01, 0.75, 0.24);
    LineShape24 = makeLine(self, QStringLiteral("LineShape24"), 0.75, -0.01, 7.26, -0.01);

    PageNumberLabel1 = makeText<ReportPageNumberLabel>(self, QStringLiteral("PageNumberLabel1"), 6.43, 0.10, 0.78, 0.14,
                                                       12, false, false, Left);
    lblPage = makeLabel(self, QStringLiteral("lblPage"), 5.99, 0.10, 0.41, 0.14, QStringLiteral("Page #"), 12, false,
                        false, Right);

    PageHeader = std::make_shared<ReportSection>(QStringLiteral("PageHeader"));
    PageHeader->Height = 0.77;
    for (const auto& control : std::initializer_list<std::shared_ptr<ReportControl>>{
             LineShape1,        lblDateTime,  lblReading,       lblMeal,    lblMedication, lblActivity,
             lblIllness,        lblStressed,  lblRoutineChange, LineShape2, LineShape3,    LineShape4,
             LineShape5,        LineShape6,   LineShape7,       LineShape8, LineShape9,    LineShape10,
             lblTidemarkReport, dlReportDate, lblName,          lblMyName,  lblMyDOB,      lblDOB})
        PageHeader->AddControl(control);

    Body = std::make_shared<ReportSection>(QStringLiteral("Body"));
    Body->Height = 0.23;
    for (const auto& control : std::initializer_list<std::shared_ptr<ReportControl>>{
             fldDateTime,      fldReading,  fldMeal,     fldMedication, fldActivity, fldIllness,  fldStressed,
             fldRoutineChange, LineShape13, LineShape14, LineShape15,   LineShape16, LineShape17, LineShape18,
             LineShape19,      LineShape21, LineShape22, LineShape23,   LineShape12, LineShape24})
        Body->AddControl(control);

    PageFooter = std::make_shared<ReportSection>(QStringLiteral("PageFooter"));
    PageFooter->Height = 0.6;
    PageFooter->AddControl(PageNumberLabel1);
    PageFooter->AddControl(lblPage);

    AddHeader(PageHeader);
    AddFooter(PageFooter);

    // Every row prints one body band, in the order of the rows.
    auto detailGroup = std::make_shared<ReportGroup>(QStringLiteral("detailGroup"));
    detailGroup->AddDetail(Body);
    AddGroup(detailGroup);
}

void ReportReadings::lblName_BeforePrinting(ReportLabel&) {
    lblName->Text = myName;
}

void ReportReadings::lblDOB_BeforePrinting(ReportLabel&) {
    // Without a name no date of birth is printed, whatever the date of birth holds.
    lblDOB->Text = myName.isEmpty() ? QString() : myDOB;
}

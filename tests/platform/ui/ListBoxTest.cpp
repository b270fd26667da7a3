#include "UiFixture.h"

#include "platform/core/RuntimeException.h"
#include "platform/ui/DesktopListBox.h"
#include "platform/ui/ListBoxDelegate.h"
#include "platform/ui/NaturalSortKey.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <set>

using namespace platform;

namespace {

class ListBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        list = new DesktopListBox(window, QStringLiteral("list"));
        list->SetBounds(10, 10, 373, 300);
        list->SetColumnCount(2);
        list->SelectionChanged = [this] {
            ++selectionEvents;
            seen << list->SelectedRowIndex();
        };
    }
    void fill(const QList<std::pair<QString, int>>& rows) {
        for (const auto& [text, tag] : rows) {
            list->AddRow({text, QString::number(tag)});
            list->SetRowTagAt(list->LastAddedRowIndex(), tag);
        }
    }
    QStringList column(int c) const {
        QStringList texts;
        for (int r = 0; r < list->RowCount(); ++r)
            texts << list->CellTextAt(r, c);
        return texts;
    }
    void clickRow(int row) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(row, 0).center()); }
    void clickHeader(int column) {
        QTest::mouseClick(list->headerWidget()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                              ? list->headerWidget()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                              : list->headerWidget(),
                          Qt::LeftButton, {}, list->headerRect(column).center());
    }

    DesktopListBox* list = nullptr;
    int selectionEvents = 0;
    QList<int> seen;
};

// Rows made on demand, counting how many cell texts the list asked for.
class CountingRows : public ListBoxRows {
public:
    explicit CountingRows(QList<int> readings) : m_readings(std::move(readings)) {}
    int Count() const override { return int(m_readings.size()); }
    QString CellText(int row, int column) const override {
        ++asked;
        return column == 0 ? QStringLiteral("2025-03-%1").arg(row + 1) : QString::number(m_readings[row]);
    }
    QVariant RowTag(int row) const override { return 1000 + row; }
    mutable int asked = 0;

private:
    QList<int> m_readings;
};

} // namespace

TEST_F(ListBoxTest, RowsCellsAndTags) {
    fill({{"b", 2}, {"a", 1}});
    list->AddRowAt(0, {QStringLiteral("c")});
    EXPECT_EQ(list->LastAddedRowIndex(), 0);
    EXPECT_EQ(column(0), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(list->CellTextAt(0, 1), QString());
    list->SetCellTextAt(0, 1, QStringLiteral("3"));
    EXPECT_EQ(list->CellTextAt(0, 1), QStringLiteral("3"));
    EXPECT_FALSE(list->RowTagAt(0).isValid());
    EXPECT_EQ(list->RowTagAt(2), QVariant(1));
    list->SetColumnTagAt(1, QStringLiteral("reading"));
    EXPECT_EQ(list->ColumnTagAt(1).toString(), QStringLiteral("reading"));
    EXPECT_FALSE(list->ColumnTagAt(0).isValid());
    list->SetCellTagAt(1, 1, 42);
    EXPECT_EQ(list->CellTagAt(1, 1), QVariant(42));

    const std::function<void()> outside[] = {
        [&] { list->CellTextAt(3, 0); },       [&] { list->CellTextAt(0, 2); }, [&] { list->RowTagAt(-1); },
        [&] { list->SetSelectedRowIndex(3); }, [&] { list->RemoveRowAt(3); },   [&] { list->ColumnTagAt(2); },
    };
    for (const auto& call : outside)
        EXPECT_THROW(call(), OutOfBoundsException);
}

TEST_F(ListBoxTest, SelectionChangedIsRaisedAtOnceForEveryChangeOfTheSelection) {
    fill({{"a", 1}, {"b", 2}, {"c", 3}});
    show();
    list->SetSelectedRowIndex(1);
    EXPECT_EQ(seen, QList<int>{1}); // raised inside the assignment
    list->SetSelectedRowIndex(1);
    EXPECT_EQ(selectionEvents, 1);

    clickRow(2);
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    QTest::keyClick(list->widget(), Qt::Key_Up);
    EXPECT_EQ(seen, (QList<int>{1, 2, 1}));

    // Removing another row moves the selection with its row and raises nothing.
    list->RemoveRowAt(0);
    EXPECT_EQ(list->SelectedRowIndex(), 0);
    EXPECT_EQ(selectionEvents, 3);
    // Removing the selected row is a change to no selection.
    list->RemoveRowAt(0);
    EXPECT_EQ(seen.last(), -1);
    EXPECT_EQ(selectionEvents, 4);

    list->SetSelectedRowIndex(0);
    list->RemoveAllRows();
    EXPECT_EQ(seen.last(), -1);
    EXPECT_EQ(selectionEvents, 6);
    list->RemoveAllRows();
    list->SetSelectedRowIndex(-1);
    EXPECT_EQ(selectionEvents, 6);
}

TEST_F(ListBoxTest, HeaderClickSortsTheRowsWithTheirTagsAndSelection) {
    list->SetHasHeader(true);
    list->SetHeaderAt(0, QStringLiteral("Date"));
    list->SetHeaderAt(1, QStringLiteral("Reading"));
    fill({{"b", 2}, {"C", 3}, {"a", 1}});
    list->SetSelectedRowIndex(1); // "C"
    show();
    selectionEvents = 0;
    clickHeader(0);
    EXPECT_EQ(column(0), (QStringList{"a", "b", "C"}));
    EXPECT_EQ(list->RowTagAt(0), QVariant(1));
    EXPECT_EQ(list->RowTagAt(2), QVariant(3));
    EXPECT_EQ(list->SelectedRowIndex(), 2);
    EXPECT_EQ(list->SortingColumn(), 0);
    clickHeader(0);
    EXPECT_EQ(column(0), (QStringList{"C", "b", "a"}));
    EXPECT_EQ(list->SelectedRowIndex(), 0);
    EXPECT_EQ(selectionEvents, 0);

    list->HeaderPressed = [](int) { return true; };
    clickHeader(1);
    EXPECT_EQ(column(0), (QStringList{"C", "b", "a"}));
    EXPECT_EQ(list->SortingColumn(), 0);
}

TEST_F(ListBoxTest, PaintEventsPaintCellsBelowTheRowsAndTheHeader) {
    list->SetHasHeader(true);
    list->SetHeaderAt(0, QStringLiteral("Date"));
    list->SetHeaderAt(1, QStringLiteral("Reading"));
    list->SetColumnWidths(QStringLiteral("66%,33%"));
    fill({{"a", 1}, {"b", 2}, {"c", 3}});
    std::set<int> paintedRows;
    list->PaintCellBackground = [&](Graphics& g, int row, int) {
        paintedRows.insert(row);
        if (row % 2 == 0) {
            g.DrawingColor = RGB(219, 255, 255);
            g.FillRectangle(0, 0, g.Width(), g.Height());
        }
        return false;
    };
    QList<int> headers;
    list->PaintHeaderContent = [&](Graphics& g, int column) {
        headers << column;
        g.Bold = true;
        g.DrawingColor = RGB(210, 210, 210);
        g.FillRectangle(0, 0, g.Width(), g.Height());
        return false;
    };
    show();
    const int width = list->viewport()->width();
    EXPECT_NEAR(list->ColumnWidthAt(0), width * 0.66, 1);
    EXPECT_NEAR(list->ColumnWidthAt(1), width * 0.33, 1);

    list->SetSelectedRowIndex(1);
    const QImage cells = list->viewport()->grab().toImage();
    auto pixelRight = [&](int row) {
        const QRect r = list->cellRect(row, 0);
        return cells.pixelColor(r.right() - 3, r.center().y());
    };
    EXPECT_EQ(pixelRight(0), QColor(219, 255, 255));
    EXPECT_EQ(pixelRight(1), list->viewport()->palette().color(QPalette::Highlight));
    EXPECT_EQ(pixelRight(2), QColor(219, 255, 255));
    // The empty rows under the last row are striped too.
    EXPECT_TRUE(paintedRows.count(3) && paintedRows.count(4));
    const QRect below = list->cellRect(2, 0).translated(0, 2 * list->cellRect(2, 0).height());
    EXPECT_EQ(cells.pixelColor(below.right() - 3, below.center().y()), QColor(219, 255, 255));

    const QImage header = list->headerWidget()->grab().toImage();
    const QRect h = list->headerRect(1);
    EXPECT_EQ(header.pixelColor(h.right() - 3, h.center().y()), QColor(210, 210, 210));
    EXPECT_TRUE(headers.contains(0) && headers.contains(1));
}

// Records the regions a widget is asked to paint.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion painted;
};

TEST_F(ListBoxTest, RowsAddedAtTheEndRepaintFromThemDownAndOtherChangesRepaintAll) {
    fill({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}});
    std::set<int> stripedRows;
    list->PaintCellBackground = [&](Graphics&, int row, int) {
        stripedRows.insert(row);
        return false;
    };
    show();
    PaintedRegion recorder(list->viewport());
    auto settle = [&] {
        recorder.painted = QRegion();
        stripedRows.clear();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    settle();
    auto rowRect = [&](int row) { return list->cellRect(row, 0).united(list->cellRect(row, 1)); };
    const int rowHeight = rowRect(0).height();

    list->AddRow({QStringLiteral("f"), QStringLiteral("6")});
    settle();
    // The new row and the empty rows under it (their stripes shift by one), nothing above it.
    EXPECT_TRUE(recorder.painted.contains(rowRect(5)));
    EXPECT_TRUE(recorder.painted.contains(rowRect(5).translated(0, rowHeight)));
    EXPECT_TRUE(stripedRows.count(5) && stripedRows.count(6));
    EXPECT_FALSE(recorder.painted.intersects(rowRect(0)));
    EXPECT_FALSE(recorder.painted.intersects(rowRect(4)));

    // A row taken out or put in above the last row moves the rows under it: all are repainted.
    list->RemoveRowAt(0);
    settle();
    EXPECT_TRUE(recorder.painted.contains(rowRect(0)));
    list->AddRowAt(1, {QStringLiteral("x"), QStringLiteral("7")});
    settle();
    EXPECT_TRUE(recorder.painted.contains(rowRect(1)));
    EXPECT_TRUE(recorder.painted.contains(rowRect(5)));
    EXPECT_EQ(list->CellTextAt(1, 0), QStringLiteral("x"));
}

TEST_F(ListBoxTest, ThirtyFiveThousandRowsStayQuick) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 35000; ++i) {
        list->AddRow({QStringLiteral("2024-01-01 10:00:%1").arg(i % 60), QString::number(i)});
        list->SetRowTagAt(list->LastAddedRowIndex(), i);
    }
    show();
    list->SetSelectedRowIndex(34999);
    list->ScrollToRow(34999);
    list->viewport()->grab();
    EXPECT_EQ(list->RowTagAt(34999), QVariant(34999));
    list->RemoveAllRows();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(NaturalSortKey, OrdersNumbersAsNumbersAndIgnoresCase) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"65", "100", -1},
        {"120", "85", 1},
        {"2026-12-9", "2026-12-10", -1},
        {"2025-03-09 12:00:00", "2025-03-10 07:05:00", -1},
        {"2025-03-10 07:05:00", "2025-03-10 07:05:01", -1},
        {"a", "B", -1},
        {"Before", "before", 0},
        {"x9", "x10", -1},
        {"007", "7", 0},
        {"12.25", "12.5", -1},
        {"", "1", -1},
        {"9 mg", "10 mg", -1},
        {"abc", "abd", -1},
        // A text that is a number sorts by its value over the whole range: signs, decimals,
        // exponents, and integers beyond a double's precision.
        {"-10", "-5", -1},
        {"-5", "-0.5", -1},
        {"-0.5", "0", -1},
        {"0", "3", -1},
        {"7", "123456789012", -1},
        {"123456789012", "1e+20", -1},
        {"1e+20", "1e+21", -1},
        {"1E3", "999", 1},
        {"1.5e2", "151", -1},
        {"0.001", "1e-3", 0},
        {"-0", "0", 0},
        {"+4", "4", 0},
        {".5", "0.25", 1},
        {"-1e-20", "-1e-21", -1},
        {"-1e+21", "-123456789012", -1},
        {"99999999999999999999999", "99999999999999999999998", 1},
        {"-99999999999999999999999", "-99999999999999999999998", -1},
        {" 42 ", "42", 0},
        // Numbers come before every other text but the empty one; the others keep their order.
        {"", "-1", -1},
        {"1e+21", "abc", -1},
        {"-1", "abc", -1},
        {"-1", "-abc", -1},
        {"10", "9 mg", -1},
        {"1e", "1", 1},
        {"2025-03-09", "2025-03-10", -1},
    };
    for (const Case& c : cases) {
        const int result = naturalCompare(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
        const int reverse = naturalCompare(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST_F(ListBoxTest, ASortedListStaysSortedAsRowsComeAndChange) {
    list->SetHasHeader(true);
    fill({{"b", 100}, {"a", 65}, {"c", 120}});
    show();
    clickHeader(1);
    ASSERT_EQ(column(1), (QStringList{"65", "100", "120"}));

    // An added row takes its sorted place, and LastAddedRowIndex says where.
    list->AddRow({QStringLiteral("d"), QStringLiteral("85")});
    EXPECT_EQ(list->LastAddedRowIndex(), 1);
    EXPECT_EQ(column(1), (QStringList{"65", "85", "100", "120"}));

    // A changed cell of the sorting column moves its row; the selection goes along, silently.
    list->SetSelectedRowIndex(0);
    selectionEvents = 0;
    list->SetCellTextAt(0, 1, QStringLiteral("110"));
    EXPECT_EQ(column(1), (QStringList{"85", "100", "110", "120"}));
    EXPECT_EQ(list->SelectedRowIndex(), 2);
    EXPECT_EQ(list->RowTagAt(2), QVariant(65));
    EXPECT_EQ(selectionEvents, 0);
    list->SetCellTextAt(2, 0, QStringLiteral("z")); // another column: the row stays
    EXPECT_EQ(list->CellTextAt(2, 0), QStringLiteral("z"));

    // Emptied and filled again, the list keeps its column and direction.
    clickHeader(1); // descending
    list->RemoveAllRows();
    auto rows = std::make_shared<CountingRows>(QList<int>{70, 150, 9, 100});
    list->AddRows(rows);
    EXPECT_EQ(column(1), (QStringList{"150", "100", "70", "9"}));
    EXPECT_EQ(list->RowTagAt(0), QVariant(1001));
    EXPECT_EQ(list->SortingColumn(), 1);
    EXPECT_EQ(list->ColumnSortDirectionAt(1), DesktopListBox::SortDirections::Descending);

    // A row's cells written one after the other by the index the writer has stay together; the
    // row takes its place once the list is read.
    list->SetCellTextAt(3, 1, QStringLiteral("200"));
    list->SetCellTextAt(3, 0, QStringLiteral("top"));
    list->SetRowTagAt(3, 7);
    EXPECT_EQ(column(1), (QStringList{"200", "150", "100", "70"}));
    EXPECT_EQ(list->CellTextAt(0, 0), QStringLiteral("top"));
    EXPECT_EQ(list->RowTagAt(0), QVariant(7));
}

TEST_F(ListBoxTest, RowsFromASourceAreMadeOnlyWhenPaintedOrRead) {
    QList<int> readings;
    for (int i = 0; i < 20000; ++i)
        readings << 60 + i % 200;
    auto rows = std::make_shared<CountingRows>(readings);
    show();
    list->AddRows(rows);
    list->SetSelectedRowIndex(0);
    list->viewport()->grab();
    ASSERT_EQ(list->RowCount(), 20000);
    EXPECT_GT(rows->asked, 0);
    EXPECT_LT(rows->asked, 200); // the rows on screen, not all of them
    EXPECT_EQ(list->CellTextAt(19999, 1), QString::number(readings[19999]));
    EXPECT_EQ(list->RowTagAt(19999), QVariant(1000 + 19999));

    // Writing to such a row gives it texts of its own; the others still come from the source.
    list->SetCellTextAt(5, 0, QStringLiteral("changed"));
    EXPECT_EQ(list->CellTextAt(5, 0), QStringLiteral("changed"));
    EXPECT_EQ(list->CellTextAt(5, 1), QString::number(readings[5]));
    EXPECT_EQ(list->RowTagAt(5), QVariant(1005));
    list->RemoveRowAt(0);
    EXPECT_EQ(list->CellTextAt(4, 0), QStringLiteral("changed"));
    EXPECT_EQ(list->RowTagAt(0), QVariant(1001));
}

TEST_F(ListBoxTest, RowWithTagFindsTheFirstRowWhoseTagEqualsTheValue) {
    list->AddRows(std::make_shared<CountingRows>(QList<int>{1, 2, 3})); // tags 1000, 1001, 1002
    fill({{"a", 7}, {"b", 1001}});
    list->AddRow(QStringLiteral("untagged"));
    list->AddRow(QStringLiteral("text"));
    list->SetRowTagAt(list->LastAddedRowIndex(), QStringLiteral("key"));
    list->AddRow(QStringLiteral("fraction"));
    list->SetRowTagAt(list->LastAddedRowIndex(), 2.5);
    struct Case {
        QVariant value;
        int row;
    };
    const Case cases[] = {
        {1000, 0},
        {QStringLiteral("1000"), 0},
        {qlonglong(1002), 2},
        {1001, 1},
        {7, 3},
        {QStringLiteral(" 7 "), 3},
        {QVariant(), 5},
        {QStringLiteral("key"), 6},
        {QStringLiteral("2.5"), 7},
        {2.5000000000001, 7},
        {8, -1},
        {QStringLiteral("nothing"), -1},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases)
            EXPECT_EQ(list->RowWithTag(c.value), c.row) << c.value.toString().toStdString() << " round " << round;
        // Selected and last added rows are tried first only where that cannot change the answer.
        list->SetSelectedRowIndex(4); // the second row tagged 1001
        list->AddRow(QStringLiteral("new"));
        list->SetRowTagAt(list->LastAddedRowIndex(), 9);
        EXPECT_EQ(list->RowWithTag(9), 8);
        EXPECT_EQ(list->RowWithTag(1001), 1);
        list->RemoveRowAt(8);
        list->SetRowTagAt(3, 7);
    }
    list->RemoveRowAt(1);
    EXPECT_EQ(list->RowWithTag(1001), 3);
    list->RemoveAllRows();
    EXPECT_EQ(list->RowWithTag(1000), -1);
}

// Large whole keys a billionth apart are different rows: the selected row's neighbour key
// finds its own row, whether it is looked up first among the likely rows or in the walk.
TEST_F(ListBoxTest, RowWithTagTellsLargeNeighbouringKeysApart) {
    fill({{"a", 1234567890}, {"b", 1234567891}, {"c", 1234567891}});
    list->SetSelectedRowIndex(0);
    EXPECT_EQ(list->RowWithTag(QStringLiteral("1234567891")), 1);
    list->RemoveRowAt(2); // now the key is on one row only
    list->SetSelectedRowIndex(0);
    EXPECT_EQ(list->RowWithTag(qlonglong(1234567891)), 1);
    EXPECT_EQ(list->RowWithTag(1234567890.0), 0);
}

// Cell texts are drawn from a cache of laid-out texts; they must look exactly as Graphics draws
// them, elided where they do not fit.
TEST_F(ListBoxTest, CellTextsLookAsGraphicsDrawsThem) {
    list->SetColumnWidths(QStringLiteral("150,*"));
    fill({{QStringLiteral("2025-03-10 07:05:00"), 120},
          {QStringLiteral("A text far too long for its column, cut short"), 65},
          {QStringLiteral("Größe ü"), 7}});
    show();
    for (int pass = 0; pass < 2; ++pass) { // the second from the cache
        const QImage shown = list->viewport()->grab().toImage();
        QWidget* view = list->widget();
        for (int row = 0; row < 3; ++row) {
            for (int c = 0; c < 2; ++c) {
                const QRect rect = list->cellRect(row, c);
                QImage expected(rect.size(), shown.format());
                expected.fill(view->palette().color(QPalette::Base));
                QPainter painter(&expected);
                Graphics g = listCellGraphics(&painter, QRect(QPoint(0, 0), rect.size()), view,
                                              view->palette().color(QPalette::Text));
                const int y = int((rect.height() - g.TextHeight()) / 2 + g.TextAscent());
                g.DrawText(
                    QFontMetrics(view->font()).elidedText(list->CellTextAt(row, c), Qt::ElideRight, rect.width() - 6),
                    4, y);
                painter.end();
                EXPECT_EQ(shown.copy(rect), expected) << "row " << row << " column " << c << " pass " << pass;
            }
        }
        list->viewport()->update();
    }
}

// What the window shows (its backing store, as the screen has it) is what a full repaint draws,
// whatever scrolling the rows added at the end bring: a save adds the new row, selects it and
// scrolls it into view.
TEST_F(ListBoxTest, RowsAddedAtTheEndAndScrolledToShowAsAFullRepaintDraws) {
    QList<std::pair<QString, int>> rows;
    for (int i = 0; i < 60; ++i)
        rows.append({QStringLiteral("2026-12-%1 08:00:00").arg(i, 2, 10, QLatin1Char('0')), 100 + i});
    fill(rows);
    list->PaintCellBackground = [](Graphics& g, int row, int) {
        if (row % 2 == 0) {
            g.DrawingColor = RGB(219, 255, 255);
            g.FillRectangle(0, 0, g.Width(), g.Height());
        }
        return false;
    };
    show();
    const auto shown = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QWidget* top = window->widget();
        const QRect area(list->viewport()->mapTo(top, QPoint(0, 0)), list->viewport()->size());
        const QImage onScreen = top->screen()->grabWindow(top->winId()).toImage().copy(area);
        const QImage repainted = list->viewport()->grab().toImage();
        return std::make_pair(onScreen.convertToFormat(QImage::Format_RGB32),
                              repainted.convertToFormat(QImage::Format_RGB32));
    };
    // Heights at which the last row ends flush with the bottom and at which it is cut.
    const int rowHeight = list->cellRect(0, 0).height();
    for (int height = 300; height < 300 + rowHeight; height += 3) {
        SCOPED_TRACE(height);
        list->SetBounds(10, 10, 373, height);
        list->SetSelectedRowIndex(list->LastRowIndex());
        {
            const auto [onScreen, repainted] = shown();
            ASSERT_TRUE(onScreen == repainted);
        }
        for (const int added : {1, 1, 3}) {
            SCOPED_TRACE(added);
            for (int i = 0; i < added; ++i)
                list->AddRow({QStringLiteral("2026-12-31 0%1:00:00").arg(i), QString::number(200 + i)});
            list->SetSelectedRowIndex(list->LastRowIndex());
            const auto [onScreen, repainted] = shown();
            ASSERT_FALSE(onScreen.isNull());
            EXPECT_TRUE(onScreen == repainted);
        }
    }
}

#include "platform/graphics/Graphics.h"
#include "platform/core/RuntimeException.h"
#include "platform/graphics/Picture.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Graphics;
using platform::Picture;
using platform::RGB;

namespace {

// A white picture to draw on.
Picture canvas(int w, int h) {
    Picture pic(w, h);
    Graphics& g = pic.Graphics();
    g.DrawingColor = RGB(255, 255, 255);
    g.FillRectangle(0, 0, w, h);
    return pic;
}

bool isColor(const Picture& pic, int x, int y, const QColor& c) {
    return pic.Pixel(x, y).rgba() == c.rgba();
}

} // namespace

TEST(Graphics, ShapesCoverTheirPixels) {
    Picture pic = canvas(40, 40);
    Graphics& g = pic.Graphics();
    g.DrawingColor = RGB(255, 0, 0);
    g.FillRectangle(2, 2, 10, 5);
    EXPECT_TRUE(isColor(pic, 2, 2, Qt::red));
    EXPECT_TRUE(isColor(pic, 11, 6, Qt::red));
    EXPECT_TRUE(isColor(pic, 12, 6, Qt::white));
    EXPECT_TRUE(isColor(pic, 11, 7, Qt::white));

    // An outline lies inside its rectangle; a line holds both of its end points.
    g.DrawingColor = RGB(0, 0, 255);
    g.DrawRectangle(20, 20, 10, 10);
    EXPECT_TRUE(isColor(pic, 20, 20, Qt::blue));
    EXPECT_TRUE(isColor(pic, 29, 29, Qt::blue));
    EXPECT_TRUE(isColor(pic, 30, 30, Qt::white));
    EXPECT_TRUE(isColor(pic, 25, 25, Qt::white));
    g.DrawingColor = RGB(0, 128, 0);
    g.DrawLine(0, 35, 9, 35);
    EXPECT_TRUE(isColor(pic, 0, 35, QColor(0, 128, 0)));
    EXPECT_TRUE(isColor(pic, 9, 35, QColor(0, 128, 0)));
    EXPECT_TRUE(isColor(pic, 10, 35, Qt::white));

    // A filled oval covers its centre and leaves its bounding box's corners.
    g.DrawingColor = RGB(0, 0, 0);
    g.FillOval(30, 0, 10, 10);
    EXPECT_TRUE(isColor(pic, 35, 5, Qt::black));
    EXPECT_TRUE(isColor(pic, 30, 0, Qt::white));
}

TEST(Graphics, ClipMovesTheOriginAndCutsOffDrawing) {
    Picture pic = canvas(30, 30);
    Graphics clip = pic.Graphics().Clip(10, 10, 5, 5);
    EXPECT_EQ(clip.Width(), 5);
    EXPECT_EQ(clip.Height(), 5);
    clip.DrawingColor = RGB(255, 0, 0);
    clip.FillRectangle(0, 0, 100, 100);
    EXPECT_TRUE(isColor(pic, 10, 10, Qt::red));
    EXPECT_TRUE(isColor(pic, 14, 14, Qt::red));
    EXPECT_TRUE(isColor(pic, 15, 15, Qt::white));
    EXPECT_TRUE(isColor(pic, 9, 9, Qt::white));
    // The clipped context has its own copy of the state.
    EXPECT_EQ(pic.Graphics().DrawingColor, QColor(255, 255, 255));
}

TEST(Graphics, ScaledDrawsSmallerOverTheSameArea) {
    Picture pic = canvas(40, 40);
    // A part at (10, 10) of 20 x 20 drawn at half size: 40 x 40 units, its clip still the part.
    Graphics half = pic.Graphics().Clip(10, 10, 20, 20).Scaled(0.5);
    EXPECT_EQ(half.Width(), 40);
    EXPECT_EQ(half.Height(), 40);
    half.DrawingColor = RGB(255, 0, 0);
    half.FillRectangle(4, 4, 8, 8); // (12, 12) .. (15, 15)
    EXPECT_TRUE(isColor(pic, 12, 12, Qt::red));
    EXPECT_TRUE(isColor(pic, 15, 15, Qt::red));
    EXPECT_TRUE(isColor(pic, 16, 16, Qt::white));
    EXPECT_TRUE(isColor(pic, 11, 11, Qt::white));
    // A clip inside the scaled context is in its units; drawing past its edge is cut off.
    Graphics corner = half.Clip(20, 20, 20, 20);
    EXPECT_EQ(corner.Width(), 20);
    corner.DrawingColor = RGB(0, 0, 255);
    corner.FillRectangle(0, 0, 100, 100); // (20, 20) .. (29, 29)
    EXPECT_TRUE(isColor(pic, 20, 20, Qt::blue));
    EXPECT_TRUE(isColor(pic, 29, 29, Qt::blue));
    EXPECT_TRUE(isColor(pic, 30, 30, Qt::white));
    EXPECT_TRUE(isColor(pic, 19, 19, Qt::white));
    // Text is measured in the context's units: its width there is the unscaled one.
    Graphics whole = pic.Graphics();
    whole.FontSize = 12;
    half.FontSize = 12;
    EXPECT_DOUBLE_EQ(half.TextWidth(QStringLiteral("Tidemark")), whole.TextWidth(QStringLiteral("Tidemark")));
    EXPECT_EQ(pic.Graphics().Scaled(0).Width(), 40) << "no factor: no scale";
}

TEST(Graphics, StateIsKeptBetweenCallsAndClearMakesTransparent) {
    Picture pic(10, 10);
    pic.Graphics().DrawingColor = RGB(0, 0, 255);
    pic.Graphics().FillRectangle(0, 0, 10, 10);
    EXPECT_TRUE(isColor(pic, 5, 5, Qt::blue));
    pic.Graphics().ClearRectangle(0, 0, 5, 10);
    EXPECT_EQ(pic.Pixel(2, 2).alpha(), 0);
    EXPECT_TRUE(isColor(pic, 7, 2, Qt::blue));
}

TEST(Graphics, PicturesAreDrawnScaled) {
    Picture source(2, 1);
    source.SetPixel(0, 0, Qt::red);
    source.SetPixel(1, 0, Qt::blue);
    Picture pic = canvas(20, 20);
    pic.Graphics().DrawPicture(source, 0, 0);
    EXPECT_TRUE(isColor(pic, 0, 0, Qt::red));
    EXPECT_TRUE(isColor(pic, 1, 0, Qt::blue));
    // The right half of the source scaled up into a 10 x 10 square.
    pic.Graphics().DrawPicture(source, 10, 10, 10, 10, 1, 0, 1, 1);
    EXPECT_TRUE(isColor(pic, 15, 15, Qt::blue));
    EXPECT_TRUE(isColor(pic, 9, 15, Qt::white));
    // Drawing a picture into itself reads the pixels as they were.
    pic.Graphics().DrawPicture(pic, 0, 10, 10, 10, 10, 10, 10, 10);
    EXPECT_TRUE(isColor(pic, 5, 15, Qt::blue));
}

TEST(Graphics, TextIsMeasuredAndDrawnOnItsBaseline) {
    Picture pic = canvas(300, 100);
    Graphics& g = pic.Graphics();
    g.FontSize = 20;
    const double plain = g.TextWidth(QStringLiteral("Working, Please Wait"));
    EXPECT_GT(plain, g.TextWidth(QStringLiteral("Working")));
    EXPECT_GT(g.TextAscent(), 10);
    g.FontSize = 40;
    EXPECT_GT(g.TextWidth(QStringLiteral("Working, Please Wait")), plain * 1.5);
    g.FontSize = 20;

    g.DrawingColor = RGB(255, 0, 0);
    g.DrawText(QStringLiteral("HHHH"), 10, 50);
    const int width = int(g.TextWidth(QStringLiteral("HHHH")));
    int reds = 0;
    int belowBaseline = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x)
            if (pic.Pixel(x, y).red() > 200 && pic.Pixel(x, y).green() < 100) {
                ++reds;
                EXPECT_GE(x, 9);
                EXPECT_LE(x, 10 + width + 1);
                if (y > 51)
                    ++belowBaseline;
            }
    EXPECT_GT(reds, 50);
    EXPECT_EQ(belowBaseline, 0); // capital H has no descender

    const QString words = QStringLiteral("one two three four five six seven eight");
    EXPECT_GT(g.TextHeight(words, 60), g.TextHeight() * 2);
}

TEST(Graphics, PainterContextsPageAndScaleFonts) {
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Graphics g(&painter, QRectF(20, 20, 50, 50));
    EXPECT_EQ(g.Width(), 50);
    int pages = 0;
    g.setNextPageHandler([&] { ++pages; });
    Graphics part = g.Clip(5, 5, 10, 10);
    part.NextPage();
    g.NextPage();
    EXPECT_EQ(pages, 2);
    part.DrawingColor = RGB(0, 0, 0);
    part.FillRectangle(0, 0, 1, 1);
    const double width = g.TextWidth(QStringLiteral("Tidemark"));
    g.setFontScale(2);
    EXPECT_NEAR(g.TextWidth(QStringLiteral("Tidemark")), width * 2, width * 0.25);
    painter.end();
    EXPECT_EQ(image.pixelColor(25, 25), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(24, 24), QColor(Qt::white));
}

TEST(Picture, PngRoundTripKeepsEveryPixel) {
    Picture pic(3, 2);
    pic.SetPixel(0, 0, QColor(10, 20, 30));
    pic.SetPixel(1, 0, QColor(200, 100, 50, 128));
    pic.SetPixel(2, 1, QColor(255, 255, 255));
    const Picture back = Picture::FromData(pic.ToData(Picture::Formats::PNG));
    ASSERT_FALSE(back.IsNil());
    ASSERT_EQ(back.Width(), 3);
    ASSERT_EQ(back.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(back.Pixel(x, y).rgba(), pic.Pixel(x, y).rgba()) << x << "," << y;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(pic.Save(path));
    EXPECT_EQ(Picture::Open(path).Pixel(1, 0).rgba(), pic.Pixel(1, 0).rgba());
    // A JPEG round trip is close, not exact.
    const Picture jpeg = Picture::FromData(pic.ToData(Picture::Formats::JPEG, 100));
    ASSERT_FALSE(jpeg.IsNil());
    EXPECT_EQ(jpeg.Width(), 3);
}

TEST(Picture, NilAndReferenceSemantics) {
    QTemporaryDir dir;
    EXPECT_TRUE(Picture::Open(dir.filePath(QStringLiteral("missing.png"))).IsNil());
    EXPECT_TRUE(Picture::FromData(QByteArray("not a picture")).IsNil());
    Picture nil;
    EXPECT_TRUE(nil.IsNil());
    EXPECT_EQ(nil.Width(), 0);
    EXPECT_TRUE(nil.ToData().isEmpty());
    EXPECT_FALSE(nil.Pixel(0, 0).isValid());
    EXPECT_THROW(nil.Graphics(), platform::NilObjectException);

    Picture a(4, 4);
    Picture same = a;
    Picture copy = a.Clone();
    EXPECT_TRUE(same == a);
    EXPECT_FALSE(copy == a);
    a.SetPixel(1, 1, Qt::red);
    EXPECT_EQ(same.Pixel(1, 1), QColor(Qt::red));
    EXPECT_EQ(copy.Pixel(1, 1).alpha(), 0);
    // Outside the picture nothing is read or written.
    a.SetPixel(10, 10, Qt::red);
    EXPECT_FALSE(a.Pixel(-1, 0).isValid());
}

// A text's lines in a box: every character once and in order, each line no wider than the box,
// breaks between words where there are words, a long word broken inside itself but never
// inside a surrogate pair or between a letter and its accent, and the text's own line breaks.
TEST(Graphics, TextLinesKeepEveryCharacterAndBreakBetweenGraphemes) {
    Picture pic(10, 10);
    Graphics& g = pic.Graphics();
    g.FontName = QStringLiteral("Helvetica");
    g.FontSize = 12;
    const double width = 60;
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    const QString accented = QStringLiteral("e\u0301");         // e and a combining acute accent
    struct Case {
        const char* name;
        QString text;
        QStringList lines; // empty: not checked line by line
    };
    const Case cases[] = {
        {"line breaks",
         QStringLiteral("one\ntwo\n\nthree"),
         {QStringLiteral("one"), QStringLiteral("two"), QString(), QStringLiteral("three")}},
        {"words", QStringLiteral("Metformin 500 mg twice daily with meals"), {}},
        {"a long word between words",
         QStringLiteral("Take ") + QString(60, QLatin1Char('x')) + QStringLiteral(" daily"),
         {}},
        {"surrogate pairs", face.repeated(40), {}},
        {"accents", accented.repeated(60), {}},
    };
    for (const Case& c : cases) {
        const QStringList lines = g.TextLines(c.text, width);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines, c.lines) << c.name;
        }
        EXPECT_GT(lines.size(), 1) << c.name;
        QString all;
        for (const QString& line : lines) {
            EXPECT_LE(g.TextWidth(line), width) << c.name << ": " << line.toStdString();
            ASSERT_FALSE(line.isEmpty() && c.lines.isEmpty()) << c.name;
            if (c.lines.isEmpty()) {
                EXPECT_FALSE(line.front().isLowSurrogate()) << c.name;
                EXPECT_NE(line.front(), QChar(0x0301)) << c.name;
            }
            all += line;
        }
        QString expected = c.text;
        expected.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
        EXPECT_EQ(all.remove(QLatin1Char(' ')), expected) << c.name;
    }
    // Words break between them, each line ending on a whole word; the long word starts a line.
    const QStringList words = g.TextLines(QStringLiteral("Metformin 500 mg twice daily with meals"), width);
    EXPECT_EQ(words.join(QLatin1Char(' ')), QStringLiteral("Metformin 500 mg twice daily with meals"));
    EXPECT_EQ(g.TextLines(QStringLiteral("Take ") + QString(60, QLatin1Char('x')), width).first(),
              QStringLiteral("Take"));
}

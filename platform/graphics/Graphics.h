#pragma once

#include "platform/graphics/Color.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;
class QImage;

namespace platform {

class Picture;

// A drawing context: a canvas's paint event, a list cell, a picture's pixels, a printed or PDF
// page. Coordinates are in the context's units (pixels on screen and in pictures, points on a
// PDF page) from its top-left corner, x to the right and y downwards.
//
// The drawing state is kept in the public members below and used by each drawing call, so
// setting one has no effect of its own. A copy of a Graphics draws on the same target with
// its own copy of the state. Clip gives a context for a sub-area whose origin is that area's
// top-left corner and whose drawing is cut off at its edges; Scaled, one over the same area in
// larger or smaller units.
class Graphics {
public:
    // The current drawing state.
    Color DrawingColor = Color(0, 0, 0);
    double PenSize = 1.0;
    QString FontName;      // empty or "System": the system font
    double FontSize = 0.0; // points; 0 is the system's default size
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    // For the platform: a context over a painter that stays active while the context is used
    // (a paint event, a printer or PDF page). area is the part of the painter's coordinate
    // space this context covers; its top-left corner becomes (0, 0).
    Graphics(QPainter* painter, const QRectF& area);
    // For the platform: a context over an image; each drawing call opens its own painter.
    explicit Graphics(std::shared_ptr<QImage> image);
    Graphics(const Graphics&);
    Graphics& operator=(const Graphics&);
    ~Graphics();

    double Width() const;
    double Height() const;

    // Text. y is the baseline of the first line. With a wrap width above 0 the text is broken
    // into lines no wider than that; otherwise it is drawn on one line.
    void DrawText(const QString& text, double x, double y, double wrapWidth = 0);
    double TextWidth(const QString& text) const;
    double TextAscent() const;
    double TextHeight() const; // the height of one line
    double TextHeight(const QString& text, double wrapWidth) const;
    // The lines a text takes in a box wrapWidth wide, as Qt lays text out: broken at the text's
    // own line breaks, between words, and inside a word too wide for a line by itself (never
    // inside a character or a grapheme). The spaces a line ends on at a break are dropped.
    QStringList TextLines(const QString& text, double wrapWidth) const;
    // The text on one line: as it is where it is no wider than width, else its longest beginning
    // that fits with an ellipsis ("…") after it.
    QString ElidedText(const QString& text, double width) const;

    // Shapes. Outlines are drawn inside the given rectangle with the pen size; lines include
    // both end points.
    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawRectangle(double x, double y, double width, double height);
    void FillRectangle(double x, double y, double width, double height);
    void DrawRoundRectangle(double x, double y, double width, double height, double arcWidth, double arcHeight);
    void FillRoundRectangle(double x, double y, double width, double height, double arcWidth, double arcHeight);
    void DrawOval(double x, double y, double width, double height);
    void FillOval(double x, double y, double width, double height);
    // Erases the rectangle: transparent in a picture, white elsewhere.
    void ClearRectangle(double x, double y, double width, double height);

    // Pictures: at their own size, or the source rectangle scaled into the destination one.
    void DrawPicture(const Picture& picture, double x, double y);
    void DrawPicture(const Picture& picture, double x, double y, double destWidth, double destHeight, double sourceX,
                     double sourceY, double sourceWidth, double sourceHeight);

    // A context for the rectangle (x, y, width, height) of this one, with a copy of its state.
    Graphics Clip(double x, double y, double width, double height) const;
    // A context over the same area, with a copy of this one's state, where everything is drawn
    // factor times its size here: at 0.5 its Width and Height are twice this one's, a line and
    // a text of 12 points take half the room. Measurements (TextWidth, ...) are in its units.
    // A factor that is not a positive number gives a copy of this context.
    Graphics Scaled(double factor) const;

    // Starts a new page on a paged context (printer, PDF); does nothing elsewhere.
    void NextPage();

    // For the platform: what NextPage does on this context (shared with its clipped parts).
    void setNextPageHandler(std::function<void()> handler);
    // For the platform: the factor by which font sizes in points are multiplied before they
    // reach the painter, for a painter whose units are not the device's pixels (1 by default).
    void setFontScale(double factor);
    // For the platform: the painter of this context is drawn on through this context (and its
    // clipped parts) alone until releasePainter(). Its clip, origin, pen and font are then set
    // when they change rather than saved and restored around every call, which keeps a page
    // long run of drawing calls cheap (a PDF page otherwise repeats its clip path per call).
    void holdPainterState();
    // For the platform: texts are set as a printed page or a PDF sets them, where only fonts of
    // outlines draw (Qt draws no colour emoji there): such a font of emoji (Symbola, where it is
    // installed) stands before the system's colour one, and a character that no font draws in
    // outlines prints, and is measured, as a box (U+25A1), as the window shows one. Measuring
    // for such a page asks for the same.
    void setPrintedText(bool printed);
    // For the platform: while on, the drawing calls draw nothing; measuring still works (a
    // page that a print range leaves out is drawn into nowhere).
    void setDiscarding(bool discarding);
    // For the platform: gives the painter back in the state it had before this context drew.
    // Needed before the painter ends or another party draws with it; NextPage does it first.
    void releasePainter();

    // Platform internals: where the drawing goes.
    struct Target;

private:
    struct Shared;
    struct FontEntry;
    class Op;
    int fontIndex() const;
    const FontEntry& currentFont() const;
    // The text as it prints in the current font: itself, unless setPrintedText is on.
    QString printable(const QString& text) const;
    std::shared_ptr<Shared> m_shared;
    QRectF m_area;        // in the target's coordinates
    double m_scale = 1.0; // target units per unit of this context
};

} // namespace platform

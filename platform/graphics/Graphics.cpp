#include "platform/graphics/Graphics.h"

#include "platform/graphics/Picture.h"
#include "platform/graphics/SystemFont.h"
#include "platform/graphics/TextLayoutWork.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace platform {

// Where the drawing goes: a painter that is already active, or an image that gets a painter
// for each call (so the image is never held by a painter between calls).
struct Graphics::Target {
    virtual ~Target() = default;
    virtual QPainter* begin() = 0;
    virtual void end(QPainter* painter) = 0;
    virtual QPaintDevice* device() const = 0;
    virtual QImage* image() const { return nullptr; }
};

namespace {

struct PainterTarget final : Graphics::Target {
    explicit PainterTarget(QPainter* p) : painter(p) {}
    QPainter* begin() override { return painter; }
    void end(QPainter*) override {}
    QPaintDevice* device() const override { return painter->device(); }
    QPainter* painter;
};

struct ImageTarget final : Graphics::Target {
    explicit ImageTarget(std::shared_ptr<QImage> i) : img(std::move(i)) {}
    QPainter* begin() override { return new QPainter(img.get()); }
    void end(QPainter* painter) override { delete painter; }
    QPaintDevice* device() const override { return img.get(); }
    QImage* image() const override { return img.get(); }
    std::shared_ptr<QImage> img;
};

} // namespace

// One font as this context's state asks for it, made and measured once.
struct Graphics::FontEntry {
    QString name;
    double size;
    bool bold, italic, underline;
    double scale;
    QFont font;
    QFontMetricsF metrics;
    double ascent;
    double height;
    // Widths of texts measured in this font. A report measures the same few texts (a meal, an
    // activity, "Yes", "No") over and over, and shaping a text costs far more than finding it.
    QHash<QString, double> widths;
    // For printed text: whether a character outside ASCII draws in outlines in this font or
    // the one Qt falls back on for it.
    QHash<char32_t, bool> drawsInOutlines;
};

struct Graphics::Shared {
    std::unique_ptr<Target> target;
    std::function<void()> nextPage;
    double fontScale = 1.0;
    bool printedText = false;

    // The fonts asked for so far; a report uses a handful, so a short list searched in order.
    std::vector<FontEntry> fonts;

    // With a held painter (holdPainterState), the painter's state is saved once and set up for
    // heldArea; the pen, brush and font last given to it are remembered so that an unchanged
    // one is not given again.
    bool discarding = false;
    bool hold = false;
    bool holding = false;
    QRectF heldArea;
    double heldScale = 1.0;
    bool penValid = false;
    QPen pen;
    bool brushValid = false;
    QBrush brush;
    int painterFont = -1;

    void forgetPainterState() {
        penValid = false;
        brushValid = false;
        painterFont = -1;
    }

    void release() {
        if (!holding)
            return;
        holding = false;
        forgetPainterState();
        QPainter* p = target->begin();
        if (p->isActive())
            p->restore();
        target->end(p);
    }

    ~Shared() { release(); }
};

// One drawing call: a painter set to this context's area. Without a held painter the
// painter's state is saved before and restored after the call; with one, the state is set up
// again only when the call draws in another area than the last.
class Graphics::Op {
public:
    explicit Op(const Graphics& g) : m_shared(*g.m_shared) {
        p = m_shared.target->begin();
        if (!m_shared.hold) {
            m_perCall = true;
            m_shared.forgetPainterState();
            p->save();
            setUp(g.m_area, g.m_scale);
        } else if (!m_shared.holding || m_shared.heldArea != g.m_area || m_shared.heldScale != g.m_scale) {
            if (m_shared.holding)
                p->restore();
            m_shared.forgetPainterState();
            p->save();
            setUp(g.m_area, g.m_scale);
            m_shared.holding = true;
            m_shared.heldArea = g.m_area;
            m_shared.heldScale = g.m_scale;
        }
    }
    ~Op() {
        if (m_perCall) {
            p->restore();
            m_shared.forgetPainterState();
            m_shared.target->end(p);
        }
    }
    Op(const Op&) = delete;
    Op& operator=(const Op&) = delete;

    void setPen(const QPen& pen) {
        if (m_shared.penValid && m_shared.pen == pen)
            return;
        p->setPen(pen);
        m_shared.pen = pen;
        m_shared.penValid = true;
    }
    // Text is filled with the pen's colour alone, so a pen of that colour (a line's) serves.
    void setTextPen(const QColor& color) {
        if (m_shared.penValid && m_shared.pen.style() == Qt::SolidLine && m_shared.pen.color() == color &&
            m_shared.pen.brush().style() == Qt::SolidPattern)
            return;
        setPen(QPen(color));
    }
    void setBrush(const QBrush& brush) {
        if (m_shared.brushValid && m_shared.brush == brush)
            return;
        p->setBrush(brush);
        m_shared.brush = brush;
        m_shared.brushValid = true;
    }
    void setFont(int index) {
        if (m_shared.painterFont == index)
            return;
        p->setFont(m_shared.fonts[size_t(index)].font);
        m_shared.painterFont = index;
    }

    QPainter* p;

private:
    void setUp(const QRectF& area, double scale) {
        p->setClipRect(area, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        p->translate(area.topLeft());
        if (scale != 1.0)
            p->scale(scale, scale);
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->setRenderHint(QPainter::TextAntialiasing, true);
    }

    Shared& m_shared;
    bool m_perCall = false;
};

namespace {

// A font of emoji in outlines, which a PDF can hold; the colour one the system falls back on
// draws nothing there.
const QString kOutlineEmojiFamily = QStringLiteral("Symbola");

// What a character that no font draws in outlines prints as.
constexpr char16_t kMissingCharacterBox = 0x25A1;

QFont makeFont(const Graphics& g, double scale, const QPaintDevice* device, bool printed) {
    QFont font = QGuiApplication::font();
    const bool system = g.FontName.isEmpty() || g.FontName.compare(QStringLiteral("System"), Qt::CaseInsensitive) == 0;
    const QString family = system ? systemFontFamily() : g.FontName;
    font.setFamily(family);
    // A name the system stands another family in for (Helvetica) is found only on its own, so
    // the list names the family it stands for.
    if (printed)
        font.setFamilies({QFontInfo(font).family(), kOutlineEmojiFamily});
    else
        preferColourEmoji(font);
    double points = g.FontSize > 0 ? qtPointSize(g.FontSize, device) : font.pointSizeF();
    if (points <= 0)
        points = qtPointSize(12, device);
    font.setPointSizeF(points * scale);
    font.setBold(g.Bold);
    font.setItalic(g.Italic);
    font.setUnderline(g.Underline);
    return font;
}

QPen makePen(const Graphics& g) {
    QPen pen(g.DrawingColor);
    pen.setWidthF(g.PenSize > 0 ? g.PenSize : 1.0);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// More fonts than any drawing here uses; past it the list starts again.
constexpr size_t kMaxFonts = 64;
// Widths kept per font; past it the font's widths start again.
constexpr qsizetype kMaxWidths = 4096;

} // namespace

Graphics::Graphics(QPainter* painter, const QRectF& area) : m_shared(std::make_shared<Shared>()), m_area(area) {
    m_shared->target = std::make_unique<PainterTarget>(painter);
}

Graphics::Graphics(std::shared_ptr<QImage> image) : m_shared(std::make_shared<Shared>()) {
    m_area = QRectF(0, 0, image->width(), image->height());
    m_shared->target = std::make_unique<ImageTarget>(std::move(image));
}

Graphics::Graphics(const Graphics&) = default;
Graphics& Graphics::operator=(const Graphics&) = default;
Graphics::~Graphics() = default;

double Graphics::Width() const {
    return m_area.width() / m_scale;
}
double Graphics::Height() const {
    return m_area.height() / m_scale;
}

int Graphics::fontIndex() const {
    Shared& shared = *m_shared;
    for (size_t i = 0; i < shared.fonts.size(); ++i) {
        const FontEntry& f = shared.fonts[i];
        if (f.size == FontSize && f.bold == Bold && f.italic == Italic && f.underline == Underline &&
            f.scale == shared.fontScale && f.name == FontName)
            return int(i);
    }
    if (shared.fonts.size() >= kMaxFonts) {
        shared.fonts.clear();
        shared.painterFont = -1;
    }
    const QPaintDevice* device = shared.target->device();
    QFont font = makeFont(*this, shared.fontScale, device, shared.printedText);
    QFontMetricsF metrics(font, device);
    const double ascent = metrics.ascent();
    const double height = metrics.height();
    shared.fonts.push_back(FontEntry{
        FontName, FontSize, Bold, Italic, Underline, shared.fontScale, font, metrics, ascent, height, {}, {}});
    return int(shared.fonts.size() - 1);
}

const Graphics::FontEntry& Graphics::currentFont() const {
    return m_shared->fonts[size_t(fontIndex())];
}

namespace {

// Characters that print as something of their own; marks, joiners, selectors, controls and
// spaces print as part of their neighbours or as nothing. A code point that is not assigned
// yet is a character the window shows as a box.
bool printsOnItsOwn(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
        return false;
    default:
        return true;
    }
}

// Whether Qt draws the character in outlines with the font (or the one it falls back on for
// it): a missing glyph (index 0) or one without outlines (a colour bitmap) prints as nothing
// on a printed page.
bool drawnInOutlines(char32_t c, const QFont& font, const QPaintDevice* device) {
    QTextLayout layout(QString::fromUcs4(&c, 1), font, const_cast<QPaintDevice*>(device));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool drawn = false;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0 || raw.pathForGlyph(glyph).isEmpty())
                return false;
            drawn = true;
        }
    }
    return drawn;
}

} // namespace

QString Graphics::printable(const QString& text) const {
    if (!m_shared->printedText)
        return text;
    FontEntry& font = m_shared->fonts[size_t(fontIndex())];
    QString result;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype at = i;
        char32_t c = text.at(i++).unicode();
        if (c < 0x80)
            continue;
        if (QChar::isHighSurrogate(c) && i < text.size() && text.at(i).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(i++).unicode());
        if (!printsOnItsOwn(c))
            continue;
        auto known = font.drawsInOutlines.constFind(c);
        if (known == font.drawsInOutlines.cend())
            known = font.drawsInOutlines.insert(c, drawnInOutlines(c, font.font, m_shared->target->device()));
        if (*known)
            continue;
        result += QStringView(text).mid(copied, at - copied);
        result += QChar(kMissingCharacterBox);
        copied = i;
    }
    if (copied == 0)
        return text;
    result += QStringView(text).mid(copied);
    return result;
}

void Graphics::DrawText(const QString& given, double x, double y, double wrapWidth) {
    if (m_shared->discarding)
        return;
    const QString text = printable(given);
    Op op(*this);
    const int index = fontIndex();
    op.setFont(index);
    op.setTextPen(DrawingColor);
    if (wrapWidth > 0) {
        const double ascent = m_shared->fonts[size_t(index)].ascent;
        op.p->drawText(QRectF(x, y - ascent, wrapWidth, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    } else {
        op.p->drawText(QPointF(x, y), text);
    }
}

double Graphics::TextWidth(const QString& text) const {
    FontEntry& font = m_shared->fonts[size_t(fontIndex())];
    if (const auto known = font.widths.constFind(text); known != font.widths.cend())
        return *known;
    if (font.widths.size() >= kMaxWidths)
        font.widths.clear();
    const double width = font.metrics.horizontalAdvance(printable(text));
    font.widths.insert(text, width);
    return width;
}

double Graphics::TextAscent() const {
    return currentFont().ascent;
}

double Graphics::TextHeight() const {
    return currentFont().height;
}

double Graphics::TextHeight(const QString& given, double wrapWidth) const {
    const QString text = printable(given);
    const FontEntry& font = currentFont();
    if (wrapWidth <= 0)
        return font.height * (text.count(QLatin1Char('\n')) + 1);
    return font.metrics
        .boundingRect(QRectF(0, 0, wrapWidth, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
        .height();
}

namespace {

// The lines Qt lays a text out on, wrapWidth wide, with the given wrap mode; the spaces a line
// ends on and its line separator are dropped.
QStringList layOutLines(const QString& text, const QFont& font, const QPaintDevice* device, double wrapWidth,
                        QTextOption::WrapMode mode, QList<qsizetype>* starts = nullptr) {
    detail::countTextLaidOut(text.size(), mode == QTextOption::WrapAnywhere);
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font, device);
    QTextOption option;
    option.setWrapMode(mode);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrapWidth);
        QString part = text.mid(line.textStart(), line.textLength());
        qsizetype end = part.size();
        while (end > 0 && part.at(end - 1).isSpace())
            --end;
        part.truncate(end);
        lines << part;
        if (starts)
            starts->append(line.textStart());
    }
    layout.endLayout();
    return lines;
}

} // namespace

QStringList Graphics::TextLines(const QString& given, double wrapWidth) const {
    const QString text = printable(given);
    // Qt looks for a word boundary as far as the end of a word before it breaks inside it, which
    // for every line of a word many lines long means the rest of the word, and takes time that
    // grows with the square of the word's length. So a word too wide for a line is laid out on
    // its own, broken anywhere (between graphemes), starting a line as Qt starts it; its last
    // line goes on with the text after it, and the rest is laid out as Qt lays out text.
    const FontEntry& font = currentFont();
    const QPaintDevice* device = m_shared->target->device();
    QStringList lines;
    qsizetype from = 0; // the start of the text not yet laid out
    for (qsizetype start = 0; start < text.size();) {
        if (text.at(start).isSpace()) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString word = text.mid(start, end - start);
        if (font.metrics.horizontalAdvance(word) > wrapWidth) {
            if (start > from) {
                QStringList before = layOutLines(text.mid(from, start - from), font.font, device, wrapWidth,
                                                 QTextOption::WrapAtWordBoundaryOrAnywhere);
                // The line the word would have begun on is the word's own first line.
                if (!before.isEmpty() && before.last().isEmpty())
                    before.removeLast();
                lines << before;
            }
            QList<qsizetype> starts;
            QStringList parts = layOutLines(word, font.font, device, wrapWidth, QTextOption::WrapAnywhere, &starts);
            parts.removeLast();
            lines << parts;
            from = start + starts.last();
        }
        start = end;
    }
    lines << layOutLines(text.mid(from), font.font, device, wrapWidth, QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

QString Graphics::ElidedText(const QString& text, double width) const {
    return currentFont().metrics.elidedText(printable(text), Qt::ElideRight, width);
}

void Graphics::DrawLine(double x1, double y1, double x2, double y2) {
    if (m_shared->discarding)
        return;
    Op op(*this);
    const QPen pen = makePen(*this);
    op.setPen(pen);
    // The pen lies to the right of and below the coordinates, so a line of pen size 1
    // covers exactly the pixels from one end point to the other.
    const double off = pen.widthF() / 2;
    op.p->drawLine(QPointF(x1 + off, y1 + off), QPointF(x2 + off, y2 + off));
}

void Graphics::DrawRectangle(double x, double y, double width, double height) {
    if (m_shared->discarding)
        return;
    // Four bands of the pen's width along the inside of the rectangle: exact corners.
    Op op(*this);
    const double w = qMin(PenSize > 0 ? PenSize : 1.0, qMin(width, height) / 2);
    if (w <= 0)
        return;
    op.p->fillRect(QRectF(x, y, width, w), DrawingColor);
    op.p->fillRect(QRectF(x, y + height - w, width, w), DrawingColor);
    op.p->fillRect(QRectF(x, y + w, w, height - 2 * w), DrawingColor);
    op.p->fillRect(QRectF(x + width - w, y + w, w, height - 2 * w), DrawingColor);
}

void Graphics::FillRectangle(double x, double y, double width, double height) {
    if (m_shared->discarding)
        return;
    Op op(*this);
    op.p->fillRect(QRectF(x, y, width, height), DrawingColor);
}

void Graphics::DrawRoundRectangle(double x, double y, double width, double height, double arcWidth, double arcHeight) {
    if (m_shared->discarding)
        return;
    Op op(*this);
    const QPen pen = makePen(*this);
    const double w = pen.widthF();
    op.setPen(pen);
    op.setBrush(Qt::NoBrush);
    op.p->drawRoundedRect(QRectF(x + w / 2, y + w / 2, width - w, height - w), arcWidth / 2, arcHeight / 2);
}

void Graphics::FillRoundRectangle(double x, double y, double width, double height, double arcWidth, double arcHeight) {
    if (m_shared->discarding)
        return;
    Op op(*this);
    op.setPen(Qt::NoPen);
    op.setBrush(DrawingColor);
    op.p->drawRoundedRect(QRectF(x, y, width, height), arcWidth / 2, arcHeight / 2);
}

void Graphics::DrawOval(double x, double y, double width, double height) {
    if (m_shared->discarding)
        return;
    Op op(*this);
    const QPen pen = makePen(*this);
    const double w = pen.widthF();
    op.setPen(pen);
    op.setBrush(Qt::NoBrush);
    op.p->drawEllipse(QRectF(x + w / 2, y + w / 2, width - w, height - w));
}

void Graphics::FillOval(double x, double y, double width, double height) {
    if (m_shared->discarding)
        return;
    Op op(*this);
    op.setPen(Qt::NoPen);
    op.setBrush(DrawingColor);
    op.p->drawEllipse(QRectF(x, y, width, height));
}

void Graphics::ClearRectangle(double x, double y, double width, double height) {
    if (m_shared->discarding)
        return;
    Op op(*this);
    const QRectF rect(x, y, width, height);
    if (m_shared->target->image() && m_shared->target->image()->hasAlphaChannel()) {
        op.p->setCompositionMode(QPainter::CompositionMode_Clear);
        op.p->fillRect(rect, Qt::transparent);
    } else {
        op.p->fillRect(rect, Qt::white);
    }
}

void Graphics::DrawPicture(const Picture& picture, double x, double y) {
    if (picture.IsNil())
        return;
    DrawPicture(picture, x, y, picture.Width(), picture.Height(), 0, 0, picture.Width(), picture.Height());
}

void Graphics::DrawPicture(const Picture& picture, double x, double y, double destWidth, double destHeight,
                           double sourceX, double sourceY, double sourceWidth, double sourceHeight) {
    if (m_shared->discarding)
        return;
    if (picture.IsNil())
        return;
    QImage source = picture.toImage();
    // Drawing a picture into itself needs a copy to read from.
    if (QImage* own = m_shared->target->image(); own && own->constBits() == source.constBits())
        source = source.copy();
    Op op(*this);
    op.p->drawImage(QRectF(x, y, destWidth, destHeight), source, QRectF(sourceX, sourceY, sourceWidth, sourceHeight));
}

Graphics Graphics::Clip(double x, double y, double width, double height) const {
    Graphics sub(*this);
    sub.m_area = QRectF(m_area.x() + x * m_scale, m_area.y() + y * m_scale, width * m_scale, height * m_scale);
    return sub;
}

Graphics Graphics::Scaled(double factor) const {
    Graphics scaled(*this);
    if (factor > 0 && std::isfinite(factor))
        scaled.m_scale = m_scale * factor;
    return scaled;
}

void Graphics::NextPage() {
    releasePainter();
    if (m_shared->nextPage)
        m_shared->nextPage();
}

void Graphics::setNextPageHandler(std::function<void()> handler) {
    m_shared->nextPage = std::move(handler);
}

void Graphics::setFontScale(double factor) {
    m_shared->fontScale = factor > 0 ? factor : 1.0;
}

void Graphics::holdPainterState() {
    // An image gets a painter of its own for each call; there is nothing to hold.
    if (!m_shared->target->image())
        m_shared->hold = true;
}

void Graphics::setPrintedText(bool printed) {
    if (m_shared->printedText == printed)
        return;
    m_shared->printedText = printed;
    m_shared->fonts.clear();
    m_shared->painterFont = -1;
}

void Graphics::setDiscarding(bool discarding) {
    m_shared->discarding = discarding;
}

void Graphics::releasePainter() {
    m_shared->release();
}

} // namespace platform

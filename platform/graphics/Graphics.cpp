#include "platform/graphics/Graphics.h"

#include "platform/graphics/Picture.h"
#include "platform/graphics/SystemFont.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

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

struct Graphics::Shared {
    std::unique_ptr<Target> target;
    std::function<void()> nextPage;
    double fontScale = 1.0;
};

// One drawing call: a painter set to this context's area, restored afterwards.
class Graphics::Op {
public:
    explicit Op(const Graphics& g) : m_target(*g.m_shared->target) {
        p = m_target.begin();
        p->save();
        p->setClipRect(g.m_area, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        p->translate(g.m_area.topLeft());
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->setRenderHint(QPainter::TextAntialiasing, true);
    }
    ~Op() {
        p->restore();
        m_target.end(p);
    }
    Op(const Op&) = delete;
    Op& operator=(const Op&) = delete;
    QPainter* p;

private:
    Target& m_target;
};

namespace {

QFont makeFont(const Graphics& g, double scale, const QPaintDevice* device) {
    QFont font = QGuiApplication::font();
    const bool system = g.FontName.isEmpty() || g.FontName.compare(QStringLiteral("System"), Qt::CaseInsensitive) == 0;
    font.setFamily(system ? systemFontFamily() : g.FontName);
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
    return m_area.width();
}
double Graphics::Height() const {
    return m_area.height();
}

QFont Graphics::currentFont() const {
    return makeFont(*this, m_shared->fontScale, m_shared->target->device());
}

void Graphics::DrawText(const QString& text, double x, double y, double wrapWidth) {
    Op op(*this);
    const QFont font = currentFont();
    op.p->setFont(font);
    op.p->setPen(DrawingColor);
    if (wrapWidth > 0) {
        const QFontMetricsF metrics(font, op.p->device());
        op.p->drawText(QRectF(x, y - metrics.ascent(), wrapWidth, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       text);
    } else {
        op.p->drawText(QPointF(x, y), text);
    }
}

double Graphics::TextWidth(const QString& text) const {
    const QFontMetricsF metrics(currentFont(), m_shared->target->device());
    return metrics.horizontalAdvance(text);
}

double Graphics::TextAscent() const {
    return QFontMetricsF(currentFont(), m_shared->target->device()).ascent();
}

double Graphics::TextHeight() const {
    return QFontMetricsF(currentFont(), m_shared->target->device()).height();
}

double Graphics::TextHeight(const QString& text, double wrapWidth) const {
    const QFontMetricsF metrics(currentFont(), m_shared->target->device());
    if (wrapWidth <= 0)
        return metrics.height() * (text.count(QLatin1Char('\n')) + 1);
    return metrics.boundingRect(QRectF(0, 0, wrapWidth, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
        .height();
}

void Graphics::DrawLine(double x1, double y1, double x2, double y2) {
    Op op(*this);
    const QPen pen = makePen(*this);
    op.p->setPen(pen);
    // The pen lies to the right of and below the coordinates, so a line of pen size 1
    // covers exactly the pixels from one end point to the other.
    const double off = pen.widthF() / 2;
    op.p->drawLine(QPointF(x1 + off, y1 + off), QPointF(x2 + off, y2 + off));
}

void Graphics::DrawRectangle(double x, double y, double width, double height) {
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
    Op op(*this);
    op.p->fillRect(QRectF(x, y, width, height), DrawingColor);
}

void Graphics::DrawRoundRectangle(double x, double y, double width, double height, double arcWidth, double arcHeight) {
    Op op(*this);
    const QPen pen = makePen(*this);
    const double w = pen.widthF();
    op.p->setPen(pen);
    op.p->setBrush(Qt::NoBrush);
    op.p->drawRoundedRect(QRectF(x + w / 2, y + w / 2, width - w, height - w), arcWidth / 2, arcHeight / 2);
}

void Graphics::FillRoundRectangle(double x, double y, double width, double height, double arcWidth, double arcHeight) {
    Op op(*this);
    op.p->setPen(Qt::NoPen);
    op.p->setBrush(DrawingColor);
    op.p->drawRoundedRect(QRectF(x, y, width, height), arcWidth / 2, arcHeight / 2);
}

void Graphics::DrawOval(double x, double y, double width, double height) {
    Op op(*this);
    const QPen pen = makePen(*this);
    const double w = pen.widthF();
    op.p->setPen(pen);
    op.p->setBrush(Qt::NoBrush);
    op.p->drawEllipse(QRectF(x + w / 2, y + w / 2, width - w, height - w));
}

void Graphics::FillOval(double x, double y, double width, double height) {
    Op op(*this);
    op.p->setPen(Qt::NoPen);
    op.p->setBrush(DrawingColor);
    op.p->drawEllipse(QRectF(x, y, width, height));
}

void Graphics::ClearRectangle(double x, double y, double width, double height) {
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
    sub.m_area = QRectF(m_area.x() + x, m_area.y() + y, width, height);
    return sub;
}

void Graphics::NextPage() {
    if (m_shared->nextPage)
        m_shared->nextPage();
}

void Graphics::setNextPageHandler(std::function<void()> handler) {
    m_shared->nextPage = std::move(handler);
}

void Graphics::setFontScale(double factor) {
    m_shared->fontScale = factor > 0 ? factor : 1.0;
}

} // namespace platform

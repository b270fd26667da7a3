#include "platform/ui/WindowPalette.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Contrast.h"

#include <utility>

namespace platform {

namespace {

// The contrast a text is given where it needs one (a disabled text, the selected item's): a
// little above the least, so that the edges of the letters, drawn part-way between text and
// background, keep the letters whole.
constexpr double GivenTextContrast = 5.0;

// The colour moved in small steps toward the colour `towards` until it reads on `behind`;
// `towards` itself where no step is enough.
QColor readableOn(const QColor& colour, const QColor& behind, const QColor& towards) {
    if (contrastRatio(colour, behind) >= GivenTextContrast)
        return colour;
    constexpr int steps = 64;
    for (int step = 1; step <= steps; ++step) {
        const double t = double(step) / steps;
        // In whole 8-bit steps, as the screen shows it.
        const QColor mixed(qRound(colour.red() + (towards.red() - colour.red()) * t),
                           qRound(colour.green() + (towards.green() - colour.green()) * t),
                           qRound(colour.blue() + (towards.blue() - colour.blue()) * t));
        if (contrastRatio(mixed, behind) >= GivenTextContrast)
            return mixed;
    }
    return towards;
}

// Black or white, whichever stands out more from colour.
QColor farthestFrom(const QColor& colour) {
    return contrastRatio(Qt::black, colour) >= contrastRatio(Qt::white, colour) ? QColor(Qt::black) : QColor(Qt::white);
}

bool fixedTextsRead(const QPalette& desktop, const QColor& window, const QList<WindowPalette::FixedText>& texts) {
    if (contrastRatio(desktop.color(QPalette::WindowText), window) < MinimumTextContrast)
        return false;
    for (const WindowPalette::FixedText& fixed : texts) {
        const QColor behind = fixed.background.isValid()                 ? fixed.background
                              : fixed.backgroundRole == QPalette::Window ? window
                                                                         : desktop.color(fixed.backgroundRole);
        if (contrastRatio(fixed.text, behind) < MinimumTextContrast)
            return false;
    }
    return true;
}

} // namespace

QPalette WindowPalette::forWindow(const QPalette& desktop, const QColor& background, const QList<FixedText>& fixedTexts,
                                  bool* ownColours) {
    const QColor window = background.isValid() ? background : desktop.color(QPalette::Window);
    const bool own = !fixedTextsRead(desktop, window, fixedTexts);
    QPalette palette = own ? light() : desktop;
    if (!own)
        palette.setResolveMask(0); // follows the desktop in every colour it does not fix
    if (background.isValid())
        palette.setColor(QPalette::Window, background);
    makeDisabledTextsReadable(palette);
    makeSelectionReadable(palette);
    if (ownColours)
        *ownColours = own || background.isValid();
    return palette;
}

// The colours Qt's own style uses when the desktop gives none, so a window that takes them
// looks as it does on a light desktop, with the disabled texts made readable. They are spelled
// out because the style's standard palette follows the desktop's dark colours under some
// platform themes (GTK's).
QPalette WindowPalette::light() {
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, unsigned int rgb, unsigned int disabled) {
        palette.setColor(QPalette::Active, role, HexColor(rgb));
        palette.setColor(QPalette::Inactive, role, HexColor(rgb));
        palette.setColor(QPalette::Disabled, role, HexColor(disabled));
    };
    set(QPalette::WindowText, 0x000000, 0xBEBEBE);
    set(QPalette::Button, 0xEFEFEF, 0xEFEFEF);
    set(QPalette::Light, 0xFFFFFF, 0xFFFFFF);
    set(QPalette::Midlight, 0xCACACA, 0xCACACA);
    set(QPalette::Dark, 0x9F9F9F, 0xBEBEBE);
    set(QPalette::Mid, 0xB8B8B8, 0xB8B8B8);
    set(QPalette::Text, 0x000000, 0xBEBEBE);
    set(QPalette::BrightText, 0xFFFFFF, 0xFFFFFF);
    set(QPalette::ButtonText, 0x000000, 0xBEBEBE);
    set(QPalette::Base, 0xFFFFFF, 0xEFEFEF);
    set(QPalette::Window, 0xEFEFEF, 0xEFEFEF);
    set(QPalette::Shadow, 0x767676, 0xB1B1B1);
    set(QPalette::Highlight, 0x308CC6, 0x919191);
    set(QPalette::HighlightedText, 0xFFFFFF, 0xFFFFFF);
    set(QPalette::Link, 0x0000FF, 0x0000FF);
    set(QPalette::LinkVisited, 0xFF00FF, 0xFF00FF);
    set(QPalette::AlternateBase, 0xF7F7F7, 0xF7F7F7);
    set(QPalette::ToolTipBase, 0xFFFFDC, 0xFFFFDC);
    set(QPalette::ToolTipText, 0x000000, 0x000000);
    const QColor placeholder(0, 0, 0, 128);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::PlaceholderText, placeholder);
    makeDisabledTextsReadable(palette);
    makeSelectionReadable(palette);
    return palette;
}

void WindowPalette::makeDisabledTextsReadable(QPalette& palette) {
    constexpr std::pair<QPalette::ColorRole, QPalette::ColorRole> textOn[] = {
        {QPalette::Text, QPalette::Base},
        {QPalette::WindowText, QPalette::Window},
        {QPalette::ButtonText, QPalette::Button},
    };
    for (const auto& [text, behind] : textOn) {
        const QColor background = palette.color(QPalette::Disabled, behind);
        const QColor readable =
            readableOn(palette.color(QPalette::Disabled, text), background, palette.color(QPalette::Active, text));
        if (readable != palette.color(QPalette::Disabled, text))
            palette.setColor(QPalette::Disabled, text, readable);
    }
}

void WindowPalette::makeSelectionReadable(QPalette& palette) {
    // The desktops' own highlights (a mid blue under white text) read at less than the least.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor selectedText = palette.color(group, QPalette::HighlightedText);
        const QColor highlight = palette.color(group, QPalette::Highlight);
        const QColor readableHighlight = readableOn(highlight, selectedText, farthestFrom(selectedText));
        if (readableHighlight != highlight)
            palette.setColor(group, QPalette::Highlight, readableHighlight);
    }
}

void WindowPalette::inheritDisabledColours(QPalette& palette) {
    // The resolve mask says which colours a palette sets itself; those of the disabled group are
    // found by setting them on a palette that sets nothing.
    QPalette probe;
    probe.setResolveMask(0);
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        if (role != QPalette::NoRole)
            probe.setColor(QPalette::Disabled, QPalette::ColorRole(role), QColor(Qt::black));
    palette.setResolveMask(palette.resolveMask() & ~probe.resolveMask());
}

} // namespace platform

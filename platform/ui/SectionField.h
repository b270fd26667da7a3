#pragma once

#include "platform/core/Digits.h"

#include <QAbstractSpinBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <type_traits>

namespace platform {

// A field of sections (hours and minutes; day, month and year; or a single number). A click into
// a section selects it, as desktop time pickers do, so that what is typed next replaces it: the
// field only placed the insertion point there, and the digits typed then went into the part
// beside it (a day of 0 typed over as "14" read 140) or were dropped. A double-click or a drag
// keeps what it selected. Digits are read whichever script the person's keyboard types them in
// and are shown in the locale's own, as the field shows its value.
template <class Edit> class SectionField : public Edit {
    static_assert(std::is_base_of_v<QAbstractSpinBox, Edit>);

public:
    explicit SectionField(QWidget* parent) : Edit(parent) { this->lineEdit()->installEventFilter(this); }

protected:
    // Every edit of the text passes here before the field reads it: a digit of another script
    // (٣ typed on an Arabic keyboard into a field showing 0-9, or 3 into one showing ٠-٩) would
    // leave the field's parser, which knows only the locale's own digits, with no number.
    QValidator::State validate(QString& text, int& position) const override {
        text = withLocaleDigits(text, this->locale(), &position);
        return Edit::validate(text, position);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // On the release, once the press has placed the insertion point.
        if (watched == this->lineEdit() && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !this->lineEdit()->hasSelectedText())
            selectSectionAtCursor();
        return Edit::eventFilter(watched, event);
    }

private:
    void selectSectionAtCursor() {
        if constexpr (std::is_base_of_v<QDateTimeEdit, Edit>)
            selectDateTimeSection();
        else
            this->selectAll(); // a number is one section
    }

    // The section whose text holds the insertion point, or lies nearest to it (the one before
    // it when the point is as near to both, so the end of the hours is in the hours).
    void selectDateTimeSection() {
        const QString text = this->lineEdit()->text();
        const int cursor = this->lineEdit()->cursorPosition();
        int from = 0, chosen = -1, nearest = 0;
        for (int index = 0; index < this->sectionCount(); ++index) {
            const QString part = this->sectionText(this->sectionAt(index));
            const int start = part.isEmpty() ? -1 : int(text.indexOf(part, from));
            if (start < 0)
                return; // a text not laid out as expected keeps the field's own placing
            const int end = start + int(part.size());
            from = end;
            const int distance = cursor < start ? start - cursor : qMax(0, cursor - end);
            if (chosen < 0 || distance < nearest) {
                chosen = index;
                nearest = distance;
            }
        }
        if (chosen < 0)
            return;
        this->setCurrentSectionIndex(chosen);
        this->setSelectedSection(this->currentSection());
    }
};

} // namespace platform

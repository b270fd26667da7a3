#pragma once

#include "platform/core/Digits.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <type_traits>
#include <utility>

namespace platform {

// A field of sections (hours and minutes; day, month and year; or a single number). A click into
// a section selects it, as desktop time pickers do, so that what is typed next replaces it: the
// field only placed the insertion point there, and the digits typed then went into the part
// beside it (a day of 0 typed over as "14" read 140) or were dropped. A double-click or a drag
// keeps what it selected. Digits are read whichever script the person's keyboard types them in
// and are shown in the locale's own, as the field shows its value. A paste from the keyboard into
// part of the text is typed in, a character at a time, so pasted digits fill the sections as typed
// ones do.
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

    // The field moves on to the next section by what a key's text holds, counted in code units:
    // a digit outside the Basic Multilingual Plane (Adlam 𞥐, Mathematical 𝟎) is two of them and
    // would leave the insertion point in the hours. The field reads the locale's own digit instead,
    // one unit wherever the locale's digits lie inside that plane.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Paste)) {
            // A paste over the whole text replaces it as it is (a whole time); any other is typed
            // in, so 0745 pasted over the hours gives 07:45 as typing it does.
            if (this->lineEdit()->selectedText() == this->lineEdit()->text()) {
                Edit::keyPressEvent(event);
            } else {
                event->accept();
                if (!this->isReadOnly())
                    typeText(QGuiApplication::clipboard()->text());
            }
            return;
        }
        const QString text = event->text();
        const bool digit = digitOf(text) >= 0;
        // A fullwidth colon, hyphen or space (typed with fullwidth digits) is the field's own
        // separator, which the field knows only in its plain form.
        const QString own = digit ? withLocaleDigits(text, this->locale()) : plainSeparator(text);
        // A person types a separator after each section, also where the field has moved on by
        // itself because the section was full: that separator was typed for the move already
        // made, and moving on again put the rest of the value into the sections after (2026-12-05
        // typed over the whole date gave the month's digits to the day).
        const int movedOnTo = std::exchange(m_movedOnTo, -1);
        if (movedOnTo >= 0 && !own.isEmpty() && separatorBefore(movedOnTo).contains(own)) {
            event->accept();
            return;
        }
        // A digit typed over a selection of more than one section (the whole time, after Ctrl+A)
        // begins a whole time: the field would take it as the text of all those sections, which
        // it is not, and refuse it, so 21:40 typed there kept the hour as it was (08:40). It goes
        // into the first section selected, and the rest of the time follows as typed there.
        if (digit && !this->isReadOnly())
            narrowSelectionToFirstSection();
        const int sectionBefore = sectionIndex();
        if (own == text) {
            Edit::keyPressEvent(event);
        } else {
            QKeyEvent ownKey(event->type(), keyOf(own), event->modifiers(), own, event->isAutoRepeat(), event->count());
            Edit::keyPressEvent(&ownKey);
            event->setAccepted(ownKey.isAccepted());
        }
        const bool typedInto = digit || (!text.isEmpty() && text.front().isLetter());
        if (typedInto && sectionIndex() > sectionBefore)
            m_movedOnTo = sectionIndex();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // On the release, once the press has placed the insertion point.
        if (watched == this->lineEdit() && event->type() == QEvent::MouseButtonPress)
            m_movedOnTo = -1; // the person chose where to type next
        if (watched == this->lineEdit() && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !this->lineEdit()->hasSelectedText())
            selectSectionAtCursor();
        return Edit::eventFilter(watched, event);
    }

private:
    // The section the field last moved on to by itself, a full section typed; -1 for none, and
    // once anything else has happened since.
    int m_movedOnTo = -1;

    int sectionIndex() const {
        if constexpr (std::is_base_of_v<QDateTimeEdit, Edit>)
            return this->currentSectionIndex();
        else
            return 0; // a number is one section
    }

    // The text between a section and the one before it, as the field shows it; empty for the first
    // section and for a text not laid out as expected.
    QString separatorBefore(int section) const {
        const QList<std::pair<int, int>> spans = sectionSpans();
        if (section < 1 || section >= spans.size())
            return {};
        const int from = spans[section - 1].second;
        return this->lineEdit()->text().mid(from, spans[section].first - from);
    }

    // A character that is neither letter nor digit, in its compatibility form (a fullwidth colon
    // as a colon, an ideographic space as a space); any other text as it is. A number has no
    // separators: a fullwidth hyphen stays refused there, not read as a minus sign.
    static QString plainSeparator(const QString& text) {
        if (!std::is_base_of_v<QDateTimeEdit, Edit> || text.isEmpty() || text.front().isLetterOrNumber())
            return text;
        const QString plain = text.normalized(QString::NormalizationForm_KC);
        return plain.size() == 1 && !plain.front().isLetterOrNumber() ? plain : text;
    }

    // The key a keyboard gives with a character: its code point, upper case for a letter.
    static Qt::Key keyOf(const QString& character) {
        const QList<uint> codes = character.toUcs4();
        return codes.size() == 1 ? Qt::Key(QChar::toUpper(char32_t(codes.first()))) : Qt::Key_unknown;
    }

    void typeText(const QString& text) {
        for (const uint code : text.toUcs4()) {
            const char32_t c = code;
            if (QChar::category(c) == QChar::Other_Control)
                continue; // a line end or a tab copied with the time
            const QString character = QString::fromUcs4(&c, 1);
            QKeyEvent key(QEvent::KeyPress, keyOf(character), Qt::NoModifier, character);
            keyPressEvent(&key);
        }
    }

    void selectSectionAtCursor() {
        if constexpr (std::is_base_of_v<QDateTimeEdit, Edit>)
            selectDateTimeSection();
        else
            this->selectAll(); // a number is one section
    }

    // Where each section's text begins and ends in the field's text; empty for a text not laid
    // out as expected, which keeps the field's own placing.
    QList<std::pair<int, int>> sectionSpans() const {
        QList<std::pair<int, int>> spans;
        if constexpr (std::is_base_of_v<QDateTimeEdit, Edit>) {
            const QString text = this->lineEdit()->text();
            int from = 0;
            for (int index = 0; index < this->sectionCount(); ++index) {
                const QString part = this->sectionText(this->sectionAt(index));
                const int start = part.isEmpty() ? -1 : int(text.indexOf(part, from));
                if (start < 0)
                    return {};
                from = start + int(part.size());
                spans.append({start, from});
            }
        }
        return spans;
    }

    void narrowSelectionToFirstSection() {
        const QLineEdit* line = this->lineEdit();
        if (!line->hasSelectedText())
            return;
        const int begin = line->selectionStart(), end = line->selectionEnd();
        const QList<std::pair<int, int>> spans = sectionSpans();
        int first = -1, touched = 0;
        for (int index = 0; index < spans.size(); ++index) {
            if (spans[index].second <= begin || spans[index].first >= end)
                continue;
            if (first < 0)
                first = index;
            ++touched;
        }
        if (touched < 2)
            return; // one section selected, or part of one: the field's own typing
        if constexpr (std::is_base_of_v<QDateTimeEdit, Edit>) {
            this->setCurrentSectionIndex(first);
            this->setSelectedSection(this->currentSection());
        }
    }

    // The section whose text holds the insertion point, or lies nearest to it (the one before
    // it when the point is as near to both, so the end of the hours is in the hours).
    void selectDateTimeSection() {
        const int cursor = this->lineEdit()->cursorPosition();
        const QList<std::pair<int, int>> spans = sectionSpans();
        int chosen = -1, nearest = 0;
        for (int index = 0; index < spans.size(); ++index) {
            const auto [start, end] = spans[index];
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

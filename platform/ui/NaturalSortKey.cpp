#include "platform/ui/NaturalSortKey.h"

namespace platform {

namespace {
bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}
} // namespace

QString naturalSortKey(const QString& text) {
    const QString folded = text.toCaseFolded();
    const qsizetype size = folded.size();
    QString key;
    key.reserve(size + 8);
    qsizetype i = 0;
    while (i < size) {
        if (!isDigit(folded[i])) {
            key += folded[i++];
            continue;
        }
        const qsizetype start = i;
        while (i < size && isDigit(folded[i]))
            ++i;
        const bool fraction = start >= 2 && folded[start - 1] == u'.' && isDigit(folded[start - 2]);
        if (fraction) {
            key += QStringView(folded).mid(start, i - start);
            continue;
        }
        // A whole number: a digit (so it sorts among other characters where a digit would),
        // then its count of significant digits, then the digits: the longer number is larger.
        qsizetype first = start;
        while (first < i - 1 && folded[first] == u'0')
            ++first;
        key += u'0';
        key += QChar(char16_t(qMin<qsizetype>(i - first, 0xFFFF)));
        key += QStringView(folded).mid(first, i - first);
    }
    return key;
}

int naturalCompare(const QString& a, const QString& b) {
    return naturalSortKey(a).compare(naturalSortKey(b), Qt::CaseSensitive);
}

} // namespace platform

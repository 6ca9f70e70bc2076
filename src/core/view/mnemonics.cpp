#include "core/view/mnemonics.h"

#include <algorithm>
#include <optional>

namespace tarnwick {

namespace {

// The index of the marked character, if the caption marks one.
std::optional<qsizetype> markedIndex(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return i + 1;
        ++i; // "&&": a literal ampersand
    }
    return std::nullopt;
}

// Where a new mark may go in an unmarked caption: word starts first, then the rest.
std::optional<qsizetype> freeIndex(const QString& caption, const QString& used) {
    const auto isFree = [&](qsizetype i) {
        const QChar c = caption[i];
        return c.isLetterOrNumber() && c.unicode() < 0x80 && !used.contains(c.toLower());
    };
    for (qsizetype i = 0; i < caption.size(); ++i)
        if ((i == 0 || !caption[i - 1].isLetterOrNumber()) && isFree(i))
            return i;
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (isFree(i))
            return i;
    return std::nullopt;
}

} // namespace

QChar mnemonicOf(const QString& caption) {
    const auto index = markedIndex(caption);
    return index ? caption[*index].toLower() : QChar();
}

QString withoutMnemonic(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        shown += caption[i];
    }
    return shown;
}

QStringList withMnemonics(const QStringList& captions, const QString& taken) {
    QString used = taken.toLower();
    for (const QString& caption : captions)
        if (const QChar letter = mnemonicOf(caption); !letter.isNull())
            used += letter;
    QStringList result;
    result.reserve(captions.size());
    for (const QString& caption : captions) {
        if (markedIndex(caption)) {
            result << caption;
            continue;
        }
        // The same words again (a "Save" in each panel) take the same letter: Alt+letter then
        // goes from one to the next.
        const auto twin = std::find_if(result.cbegin(), result.cend(), [&](const QString& r) {
            return markedIndex(r) && withoutMnemonic(r) == caption;
        });
        if (twin != result.cend() && !caption.contains(u'&')) {
            result << *twin;
            continue;
        }
        // An unmarked caption's ampersands come in literal pairs, never before a letter.
        QString marked = caption;
        if (const auto index = freeIndex(caption, used)) {
            used += caption[*index].toLower();
            marked.insert(*index, u'&');
        }
        result << marked;
    }
    return result;
}

} // namespace tarnwick

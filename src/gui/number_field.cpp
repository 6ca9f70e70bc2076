/*
 * Implements a spin box that accepts any integer while it is typed and clamps it to the range only
 * when the text becomes a value. QSpinBox calls validate on each edit, and calls fixup and
 * valueFromText when the text must become a value.
 */
#include "gui/number_field.h"

#include "core/config/ini_file.h"

#include <QLineEdit>
#include <algorithm>

namespace tarnwick {

NumberField::NumberField(QWidget* parent) : QSpinBox(parent) {
    // With CorrectToNearestValue, text left Intermediate is corrected through fixup instead of
    // being reverted to the last value.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

NumberField::NumberField(int minimum, int maximum, QWidget* parent) : NumberField(parent) {
    setRange(minimum, maximum);
}

// An in-range value goes through setValue. An out-of-range one is written straight into the line
// edit, so value() keeps its old number until fixup runs.
void NumberField::showNumber(int value) {
    if (value >= minimum() && value <= maximum())
        setValue(value);
    else
        lineEdit()->setText(QString::number(value));
}

QValidator::State NumberField::validate(QString& input, int&) const {
    const QChar separator = locale().decimalPoint().front();
    for (const QChar c : input)
        if (!c.isDigit() && c != u'+' && c != u'-' && c != separator)
            return QValidator::Invalid;
    // Any number is taken while it is typed; the range applies when the focus leaves.
    return parseIniInteger(input) ? QValidator::Acceptable : QValidator::Intermediate;
}

// Text that parseIniInteger rejects counts as the minimum. Any other number is clamped, so 75 in a
// range of 1..50 gives 50.
int NumberField::valueFromText(const QString& text) const {
    return std::clamp(parseIniInteger(text).value_or(minimum()), minimum(), maximum());
}

void NumberField::fixup(QString& input) const {
    input = QString::number(valueFromText(input));
}

} // namespace tarnwick

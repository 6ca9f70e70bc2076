#pragma once

#include <QSpinBox>

namespace tarnwick {

// A number field with up and down arrows. What is typed stays as typed, also outside the range,
// until the field loses the focus; then it is brought to the nearest bound (a text that is no
// number becomes the minimum). A click on a button takes the focus first, so the button sees
// the value the field then shows. Typing is limited to digits, "+", "-" and the decimal
// separator. value() is always within the range; setValue() brings a value into it.
class NumberField : public QSpinBox {
    Q_OBJECT
public:
    explicit NumberField(QWidget* parent = nullptr);
    NumberField(int minimum, int maximum, QWidget* parent = nullptr);

    // Shows a value as it is, also one outside the range (a pasted number): it is brought into
    // the range only when the field next loses the focus.
    void showNumber(int value);

protected:
    QValidator::State validate(QString& input, int& position) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;
};

} // namespace tarnwick

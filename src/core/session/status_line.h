#pragma once

#include <QObject>
#include <QString>

namespace tarnwick {

// The text of the status bar's first panel: whatever a command or the pointer last said.
class StatusLine : public QObject {
    Q_OBJECT
public:
    explicit StatusLine(QObject* parent = nullptr) : QObject(parent) {}
    const QString& text() const { return text_; }
    void set(const QString& text) {
        text_ = text;
        Q_EMIT changed(text);
    }

Q_SIGNALS:
    void changed(const QString& text);

private:
    QString text_ = QStringLiteral("Click \"File/Load...\" to load rom.");
};

} // namespace tarnwick

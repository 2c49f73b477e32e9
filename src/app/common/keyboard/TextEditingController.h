#pragma once

// The text and selection of one answer field, owned by whoever owns the answer (an exercise
// entry, the word-typing step). The field shows it and writes the learner's typing back; the
// owner may set or clear it at any time. `changed` comes after every change of text or
// selection, whoever made it.

#include <QObject>
#include <QString>

namespace interaction {

// `base` is where the selection started, `extent` where the cursor is; equal when collapsed.
struct TextSelection {
    int base = 0;
    int extent = 0;
    bool operator==(const TextSelection &) const = default;
};

class TextEditingController : public QObject {
    Q_OBJECT
public:
    explicit TextEditingController(const QString &text = {}, QObject *parent = nullptr);

    QString text() const { return m_text; }
    TextSelection selection() const { return m_selection; }

    // Replaces the text and puts the cursor at its end.
    void setText(const QString &text);
    void setSelection(TextSelection selection);
    // Both at once, with one change notification.
    void setValue(const QString &text, TextSelection selection);
    void clear() { setText({}); }

signals:
    void changed();

private:
    QString m_text;
    TextSelection m_selection;
};

} // namespace interaction

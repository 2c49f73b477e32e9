/*
 * Holds a text with its selection; setText, which puts the cursor at the end, and setSelection
 * both go through setValue, the one place that emits changed.
 */
#include "common/keyboard/TextEditingController.h"

#include <algorithm>

namespace interaction {

TextEditingController::TextEditingController(const QString &text, QObject *parent)
    : QObject(parent), m_text(text), m_selection{int(text.size()), int(text.size())}
{
}

void TextEditingController::setText(const QString &text)
{
    const int end = int(text.size());
    setValue(text, {end, end});
}

void TextEditingController::setSelection(TextSelection selection) { setValue(m_text, selection); }

void TextEditingController::setValue(const QString &text, TextSelection selection)
{
    const int length = int(text.size());
    // Clamped before the comparison: for "abc", a base of 5 becomes 3, and if nothing then
    // differs, no signal is sent.
    selection.base = std::clamp(selection.base, 0, length);
    selection.extent = std::clamp(selection.extent, 0, length);
    if (text == m_text && selection == m_selection)
        return;
    m_text = text;
    m_selection = selection;
    emit changed();
}

} // namespace interaction

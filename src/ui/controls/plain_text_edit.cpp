#include "ui/controls/plain_text_edit.h"

#include <QMimeData>

namespace ui {

QString TPlainTextEdit::PastedText(const QMimeData *source) {
    // Only what the source says it holds is read: an empty clipboard must not be asked for data.
    if (!source || source->formats().isEmpty() || !source->hasText())
        return {};
    return source->text();
}

bool TPlainTextEdit::canInsertFromMimeData(const QMimeData *source) const {
    return !isReadOnly() && !PastedText(source).isEmpty();
}

void TPlainTextEdit::insertFromMimeData(const QMimeData *source) {
    if (isReadOnly())
        return;
    const QString text = PastedText(source);
    if (text.isEmpty())
        return;
    insertPlainText(text);
    ensureCursorVisible();
}

} // namespace ui

#pragma once
// The plain-text field of the reader's windows. Only plain text comes in, by paste or drop; a
// clipboard that holds nothing (an empty X11 selection gives an object without formats, which
// Qt 6.4's own paste reads past its end) is a paste of nothing.
#include <QPlainTextEdit>

namespace ui {

class TPlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

    // The text a paste or drop of source puts in; empty when it brings nothing.
    static QString PastedText(const QMimeData *source);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace ui

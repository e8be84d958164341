/*
 * Builds the go-to-page dialog: a line edit paired with a two-arrow spin control that holds a page
 * position within 1..pageCount. Arrow clicks move the position, and PositionChanged rewrites the
 * edit. Typed text is checked first, then moves the position while the spin's signals are blocked,
 * so the edit is not rewritten under the cursor. After accept, the caller reads the raw edit text
 * through PageText.
 */
#include "ui/print/go_page_form.h"

#include "core/print/print_texts.h"

#include "platform/message_sink.h"
#include "platform/qt_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

TSpinButton::TSpinButton(QWidget *parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {m_up, m_down}) {
        // Holding an arrow repeats its clicks, and the arrows take no focus so the edit keeps it.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(18, 12);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    // Each click steps by one; SetPosition clamps the result, so at either end the arrows just
    // stop.
    connect(m_up, &QToolButton::clicked, this, [this] { SetPosition(m_position + 1); });
    connect(m_down, &QToolButton::clicked, this, [this] { SetPosition(m_position - 1); });
}

void TSpinButton::SetPosition(int position) {
    // The upper bound is never below the minimum. For example, with range 1..5 a request for 7
    // becomes 5. When the clamped value equals the current position, no signal is sent.
    position = std::clamp(position, m_min, std::max(m_min, m_max));
    if (position == m_position)
        return;
    m_position = position;
    emit PositionChanged(position);
}

void TSpinButton::SetRange(int minimum, int maximum) {
    m_min = minimum;
    // A maximum below the minimum is raised to it, and the position is clamped silently, without
    // PositionChanged.
    m_max = std::max(minimum, maximum);
    m_position = std::clamp(m_position, m_min, m_max);
}

TGoPageForm::TGoPageForm(QWidget *parent, int currentIndex, int pageCount)
    : QDialog(parent, Qt::Tool), m_edit(new QLineEdit(this)), m_spin(new TSpinButton(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)), m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("GoPageForm"));
    setWindowTitle(QStringLiteral("Идти на страницу"));
    m_edit->setObjectName(QStringLiteral("pageNum"));
    m_spin->setObjectName(QStringLiteral("But"));
    m_ok->setObjectName(QStringLiteral("OkBut"));
    m_cancel->setObjectName(QStringLiteral("CancelBut"));
    m_ok->setDefault(true);
    // The range is set before the position; otherwise the default 1..1 range would clamp a start
    // page of 3 down to 1.
    m_spin->SetRange(1, pageCount);
    m_spin->SetPosition(currentIndex + 1);
    // The edit is filled directly because the spin's signal is not connected yet. For example,
    // currentIndex 0 shows 1.
    m_edit->setText(QString::number(currentIndex + 1));
    // The whole text is selected, so the first typing replaces it.
    m_edit->selectAll();

    auto *row = new QHBoxLayout;
    row->addWidget(m_edit, 1);
    row->addWidget(m_spin);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(m_spin, &TSpinButton::PositionChanged, this,
            [this](int position) { m_edit->setText(QString::number(position)); });
    // textEdited fires only for user edits, not for setText from the spin's handler, so the edit
    // and the spin do not feed each other in a loop.
    connect(m_edit, &QLineEdit::textEdited, this, &TGoPageForm::EditChanged);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TGoPageForm::PageText() const {
    return m_edit->text();
}

void TGoPageForm::EditChanged(const QString &text) {
    // The check follows the core rule on the Windows-1251 bytes of the text.
    const std::string bytes = platform::ToCp1251(text);
    if (!core::IsPageNumberText(bytes)) {
        platform::ShowMessage(platform::TMessageKind::Information, platform::FromCp1251(core::NotANumberText()), this);
        // Refused text is emptied after the message, and the spin keeps its previous position.
        m_edit->clear();
        return;
    }
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok) {
        // Signals are blocked so the spin does not write the number back into the edit. An
        // out-of-range number is clamped in the spin but stays as typed in the edit.
        const QSignalBlocker block(m_spin);
        m_spin->SetPosition(n);
    }
}

} // namespace ui

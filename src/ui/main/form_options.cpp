/*
 * Builds the options dialog on top of a shared options record that the caller owns. The
 * constructor resets that record and reads it from the store. Showing the dialog copies the record
 * into the two check boxes. OK copies the boxes back, writes the start options and notifies
 * observers with the Start part. FormDestroy writes the rest once, at the end of the run. The
 * text-defaults button changes the record at once and notifies with the TextView part, without
 * closing the dialog.
 */
#include "ui/main/form_options.h"

#include "ui/controls/ui_texts.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

namespace ui {
namespace {

// The stated width, or the caption's own when the font in use would clip it at that width.
int FittedWidth(const QWidget *control, int stated) {
    // sizeHint measures the caption in the current font, so the larger of the two wins. For
    // example, stated 300 with a hint of 340 gives 340, and a hint of 250 keeps 300.
    return std::max(stated, control->sizeHint().width());
}

} // namespace

TFormOptions::TFormOptions(core::TSettingsStore &settings, core::TGeneralOptions &options,
                           core::TOptionsObservers &observers, QWidget *parent)
    : TMSForm(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_settings(settings),
      m_options(options), m_observers(observers) {
    setObjectName(QStringLiteral("FormOptions"));
    setWindowTitle(texts::OptionsTitle());

    auto &o = m_options;
    // The record is reset to its defaults first, so any field that ReadGeneralOptions does not set
    // keeps its default value.
    o = core::TGeneralOptions{};
    core::ReadGeneralOptions(m_settings, o);

    // The fixed 396 by 314 size is split in two: the white page takes the top 257 pixels and the
    // button strip the remaining 57 (257 + 57 = 314).
    setFixedSize(396, 314);
    auto *container = new QFrame(this);
    container->setObjectName(QStringLiteral("OptionsPage"));
    container->setGeometry(0, 0, 396, 257);
    container->setFrameShape(QFrame::StyledPanel);
    container->setAutoFillBackground(true);
    container->setBackgroundRole(QPalette::Base);

    m_startLastWin = new QCheckBox(QStringLiteral("Открывать на последнем открытом разделе"), container);
    m_startLastWin->setObjectName(QStringLiteral("StartLastWin"));
    // Placement is absolute, and FittedWidth widens the box when its caption needs more than the
    // stated width.
    m_startLastWin->setGeometry(24, 40, FittedWidth(m_startLastWin, 300), 20);
    m_startLastWin->setChecked(o.StartLastWin);
    m_saveHistory = new QCheckBox(QStringLiteral("Сохранять историю переходов"), container);
    m_saveHistory->setObjectName(QStringLiteral("SaveHistory"));
    m_saveHistory->setGeometry(24, 100, FittedWidth(m_saveHistory, 230), 20);
    m_saveHistory->setChecked(o.SaveHistory);

    auto *restoreText = new QPushButton(QStringLiteral("Восстановить параметры текста по умолчанию"), container);
    restoreText->setObjectName(QStringLiteral("RestoreText"));
    restoreText->setGeometry(40, 190, FittedWidth(restoreText, 300), 25);
    connect(restoreText, &QPushButton::clicked, this, &TFormOptions::SBtnRestoreTextClick);

    auto *bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("OptionsBottom"));
    bottom->setGeometry(0, 257, 396, 57);
    auto *ok = new QPushButton(QStringLiteral("OK"), bottom);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setGeometry(88, 16, 90, 25);
    auto *refresh = new QPushButton(QStringLiteral("Восстановить"), bottom);
    refresh->setObjectName(QStringLiteral("Refresh"));
    refresh->setGeometry(192, 16, 90, 25);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), bottom);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setGeometry(296, 16, 90, 25);
    // Auto-default is off on all four buttons, so none of them becomes the Enter button just by
    // taking focus.
    for (QPushButton *b : {ok, refresh, cancel, restoreText})
        b->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TFormOptions::SBtnOKClick);
    connect(refresh, &QPushButton::clicked, this, &TFormOptions::SBtnRefreshClick);
    connect(cancel, &QPushButton::clicked, this, &TFormOptions::SBtnCancelClick);
    // Tab moves from OK to Restore to Cancel, then to the text-defaults button on the page.
    setTabOrder(ok, refresh);
    setTabOrder(refresh, cancel);
    setTabOrder(cancel, restoreText);
}

void TFormOptions::showEvent(QShowEvent *event) {
    // The dialog is centred and the boxes are refreshed before the base show, so it appears in
    // place with the record's current values.
    FormShow();
    TMSForm::showEvent(event);
}

void TFormOptions::FormShow() {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // The dialog is centred on the primary screen's full geometry. For example, a 1920x1080
        // screen puts the 396x314 dialog at 762, 383.
        move(s.width() / 2 - width() / 2, s.height() / 2 - height() / 2);
    }
    const auto &o = m_options;
    // The boxes are reloaded from the record on each show, so ticks left unconfirmed by an earlier
    // Cancel or Escape are dropped.
    m_startLastWin->setChecked(o.StartLastWin);
    m_saveHistory->setChecked(o.SaveHistory);
}

void TFormOptions::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the same path as Cancel and closes the dialog with mrCancel.
        SBtnCancelClick();
        return;
    }
    TMSForm::keyPressEvent(event);
}

void TFormOptions::SBtnOKClick() {
    auto &o = m_options;
    o.StartLastWin = m_startLastWin->isChecked();
    o.SaveHistory = m_saveHistory->isChecked();
    // Only the start options are written here; the remaining values wait for FormDestroy.
    core::WriteStartOptions(m_settings, o);
    m_observers.Notify(
        [this](core::TOptionsObserver &obs) { obs.OptionsChanged(m_options, core::TOptionsPart::Start); });
    // Observers hear of the change before the modal loop closes.
    CloseModal(mrOk);
}

void TFormOptions::SBtnRefreshClick() {
    // Only the boxes change: starting on the last section is turned off and saving history on.
    // Nothing is stored until OK.
    m_startLastWin->setChecked(false);
    m_saveHistory->setChecked(true);
}

void TFormOptions::SBtnRestoreTextClick() {
    // The text defaults go into the shared record at once, whether the dialog later ends with OK
    // or Cancel.
    m_options.RestoreTextDefaults();
    // The text windows redraw themselves with the restored defaults.
    m_observers.Notify(
        [this](core::TOptionsObserver &o) { o.OptionsChanged(m_options, core::TOptionsPart::TextView); });
}

void TFormOptions::SBtnCancelClick() {
    CloseModal(mrCancel);
}

void TFormOptions::FormDestroy() {
    // The flag makes the write happen once, even when FormDestroy is called again.
    if (m_destroyed)
        return;
    m_destroyed = true;
    core::WriteOptionsAtExit(m_settings, m_options);
}

} // namespace ui

#pragma once
// The options dialog and the owner of the general settings: it reads them when the main window
// is made and writes them back (two of them on OK, the rest at the end of the run).
#include "core/settings/general_options.h"
#include "core/settings/options_observer.h"
#include "core/settings/settings_store.h"

#include "ui/controls/share_types.h"

#include <QCheckBox>
#include <QPushButton>

#include <functional>

namespace ui {

class TFormOptions : public TMSForm {
    Q_OBJECT
public:
    // Reads options from the store now; they stay in the caller's record, which the other windows
    // read and which must outlive the dialog. Each change is told to the observers.
    TFormOptions(core::TSettingsStore &settings, core::TGeneralOptions &options, core::TOptionsObservers &observers,
                 QWidget *parent);

    void FormShow();
    void SBtnOKClick();
    void SBtnRefreshClick();
    void SBtnRestoreTextClick();
    void SBtnCancelClick();
    // Writes the values that are stored at every end of the run.
    void FormDestroy();

    QCheckBox *StartLastWinBox() const { return m_startLastWin; }
    QCheckBox *SaveHistoryBox() const { return m_saveHistory; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    core::TSettingsStore &m_settings;
    core::TGeneralOptions &m_options;
    core::TOptionsObservers &m_observers;
    QCheckBox *m_startLastWin = nullptr;
    QCheckBox *m_saveHistory = nullptr;
    bool m_destroyed = false;
};

} // namespace ui

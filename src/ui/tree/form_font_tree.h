#pragma once
// The tree font dialog: font and colours of the contents trees, shown on the trees at once while
// the preview box is ticked, stored with OK, taken back with "Отмена".
#include "core/layout/rdata.h"
#include "core/settings/settings_store.h"
#include "core/tree/tree_font.h"

#include "ui/controls/share_types.h"

#include <QStringList>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace ui {

class TFormFontTree : public TMSForm {
    Q_OBJECT
public:
    // The layout gives the defaults (its last htmltree record).
    TFormFontTree(core::TSettingsStore &settings, const core::TDynamicDataArray &layout, QWidget *parent = nullptr);

    // Target := target, Defaults from the layout, Current from the settings.
    void LoadSettings(const std::string &target);
    // Loads the settings, fills the controls and runs the dialog modally; the modal result.
    int ShowDialog(const std::string &target = std::string(core::kTreeFontTargetText));

    // The font names offered besides the installed faces, sorted as the list shows them.
    static const QStringList &StoredFontNames();

    void SButtonApplyClick();
    void SButtonResetClick();
    void SButtonCancelClick();
    // Any control changed: the preview. A size still being typed is shown once it is in range.
    void ControlChange();
    // The size was committed (Enter, the focus leaving, the spin): held to the range, then as above.
    void CommitSize();
    // The preview box was clicked (or a key was released in the font list).
    void PreviewClick();

    // Shows settings on the contents trees; the tree list sets it.
    std::function<void(const core::TTreeFontProperties &)> ApplyToTrees;

    enum TCloseAction { caReset = -1, caApplied = 1, caRestore = 2 };

    core::TTreeFontProperties Defaults;
    core::TTreeFontProperties Current; // being edited; what the trees show while previewing
    core::TTreeFontProperties Saved;   // as the dialog opened; what "Отмена" restores
    std::string Target;
    int CloseAction = caRestore;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FillControls();
    void ReadControls();
    // The OK steps without closing; byButton also stores.
    void Apply(bool byButton);
    void ShowOnTrees(const core::TTreeFontProperties &p);
    void SyncSpin();
    // The size text held to the range; a text that is no number becomes the default size.
    void FixSizeText();

    core::TSettingsStore &m_settings;
    const core::TDynamicDataArray &m_layout;
    bool m_suppress = false; // while the dialog fills or reads its controls

    QListWidget *m_fontList = nullptr;
    QComboBox *m_fontColor = nullptr;
    TMSeSkinEdit *m_size = nullptr;
    TMSeSkinSpinButton *m_spin = nullptr;
    QComboBox *m_style = nullptr;
    QComboBox *m_selectColor = nullptr;
    QComboBox *m_selectedColor = nullptr;
    QCheckBox *m_hotTrack = nullptr;
    QComboBox *m_hotTrackColor = nullptr;
    QCheckBox *m_preview = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_cancel = nullptr;
};

// "showfonttreetext": the dialog for the target "Text", run modally and freed.
int ShowFontTreeText(core::TSettingsStore &settings, const core::TDynamicDataArray &layout,
                     std::function<void(const core::TTreeFontProperties &)> applyToTrees, QWidget *parent);

} // namespace ui

#pragma once
// The title page wizard: the data of a paper's title page on two tabs; "Принять" builds the page
// and opens it in the print preview, from which it is printed or saved as PDF. The fields stay
// as they are between openings and are kept in the settings store for the next run (value
// names in core/titul/titul_fields.h); "Очистить" clears them there too.
#include "core/settings/settings_store.h"
#include "core/titul/titul_fields.h"
#include "core/titul/work_document.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTabWidget;

namespace ui {

class TTitulWizard : public QDialog {
    Q_OBJECT
public:
    TTitulWizard(core::TSettingsStore &settings, QWidget *parent = nullptr);
    ~TTitulWizard() override;

    // Centred on the screen and modal; the dialog's result.
    int ShowModal();

    // "Принять": fills the document, builds the page and shows it. The wizard stays open, on its
    // first tab; when the page cannot be built it closes.
    void Button1Click();
    // "Очистить": the defaults, here and in the settings store.
    void Button2Click();
    // "Закрыть" and Esc.
    void Button3Click();
    // The year field changed. A text that is no number puts the current year back into the
    // field and throws ETitulError "Неверное значение для года".
    void YearChange();
    // The supervisor's fields are enabled exactly while the box is checked.
    void cbMasterClick();
    // The group label takes the list's text.
    void cbGroupChange();

    core::TTitulFields Fields() const;
    void SetFields(const core::TTitulFields &fields);
    const core::TWorkDocument &Document() const { return m_document; }

    // Shows the built page; empty: Qt's print preview on the wizard's printer. Tests put theirs.
    std::function<void(core::TNoWord &)> ShowPreview;

    static int CurrentYear();

    // F1: the reader's help.
    std::function<void()> OnHelp;

protected:
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    // Every field to its default, cbMaster checked, the first tab shown.
    void Clear();
    void StoreFields();
    QPrinter &Printer();

    core::TSettingsStore &m_settings;
    core::TWorkDocument m_document;
    std::unique_ptr<QPrinter> m_printer;

    QTabWidget *m_pages = nullptr;
    QLineEdit *m_ministry = nullptr;
    QLineEdit *m_nameVUS = nullptr;
    QLineEdit *m_depart = nullptr;
    QLineEdit *m_city = nullptr;
    QLineEdit *m_year = nullptr;
    QComboBox *m_workType = nullptr;
    QLineEdit *m_workName = nullptr;
    QLineEdit *m_mfn = nullptr;
    QLineEdit *m_mln = nullptr;
    QLineEdit *m_msn = nullptr;
    QLineEdit *m_mdegree = nullptr;
    QCheckBox *m_master = nullptr;
    QLineEdit *m_fn = nullptr;
    QLineEdit *m_ln = nullptr;
    QLineEdit *m_sn = nullptr;
    QLineEdit *m_fac = nullptr;
    QComboBox *m_groupList = nullptr;
    QLabel *m_groupLabel = nullptr;
    QLineEdit *m_group = nullptr;
};

} // namespace ui

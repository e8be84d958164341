/*
 * Builds the title page dialog in code: an organisation tab and a work tab with supervisor,
 * student, faculty and group fields. Fields gathers the widgets into a field record and SetFields
 * writes one back. On creation, defaults for the current year are overlaid with what the settings
 * hold. Accept fills the document, stores the fields, lays out the page for the printer and shows
 * it through a preview callback. Fields are written to the settings on every hide and at
 * destruction while visible. Each edit of the year is checked as it is typed, and a rejected year
 * is replaced by the current one.
 */
#include "ui/titul/titul_wizard.h"

#include "core/titul/titul_error.h"

#include "platform/application.h"
#include "platform/qt_text.h"
#include "platform/report/report_metrics.h"
#include "platform/report/report_painter.h"

#include "ui/text/busy_cursor.h"
#include "ui/titul/report_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ui {
namespace {

QLineEdit *NewEdit(const QString &name) {
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

// The list is editable with NoInsert, so typed text becomes currentText but is never added to the
// items.
QComboBox *NewList(const QString &name, const std::vector<std::string> &items) {
    auto *list = new QComboBox;
    list->setObjectName(name);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string &item : items)
        list->addItem(QString::fromStdString(item));
    return list;
}

// The caption goes in column 0 and the field in column 1; the label is the field's buddy.
void AddRow(QGridLayout *grid, int row, const QString &caption, QWidget *field) {
    auto *label = new QLabel(caption);
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

// With autoDefault off, Enter in a field does not press this button.
QPushButton *NewButton(const QString &name, const QString &caption) {
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setMinimumWidth(96);
    return button;
}

} // namespace

TTitulWizard::TTitulWizard(core::TSettingsStore &settings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_settings(settings) {
    setObjectName(QStringLiteral("TitulWizard"));
    setWindowTitle(QStringLiteral("Мастер титульного листа"));
    setFixedSize(600, 510);

    auto *outer = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(m_pages);

    auto *mainTab = new QWidget;
    auto *mainGrid = new QGridLayout(mainTab);
    m_ministry = NewEdit(QStringLiteral("Ministry"));
    m_nameVUS = NewEdit(QStringLiteral("NameVUS"));
    m_depart = NewEdit(QStringLiteral("edDepart"));
    m_city = NewEdit(QStringLiteral("City"));
    m_year = NewEdit(QStringLiteral("Year"));
    m_year->setMaximumWidth(100);
    AddRow(mainGrid, 0, QStringLiteral("Ведущая организация"), m_ministry);
    AddRow(mainGrid, 1, QStringLiteral("Учебное заведение"), m_nameVUS);
    AddRow(mainGrid, 2, QStringLiteral("Учебное подразделение"), m_depart);
    AddRow(mainGrid, 3, QStringLiteral("Город"), m_city);
    AddRow(mainGrid, 4, QStringLiteral("Год"), m_year);
    // The stretch row keeps the five rows at the top of the tab.
    mainGrid->setRowStretch(5, 1);
    m_pages->addTab(mainTab, QStringLiteral("Основное"));

    auto *workTab = new QWidget;
    auto *work = new QVBoxLayout(workTab);
    auto *workGrid = new QGridLayout;
    m_workType = NewList(QStringLiteral("WorkType"), core::WorkTypeNames());
    m_workName = NewEdit(QStringLiteral("WorkName"));
    AddRow(workGrid, 0, QStringLiteral("Тип работы"), m_workType);
    AddRow(workGrid, 1, QStringLiteral("Название работы"), m_workName);
    work->addLayout(workGrid);

    auto *people = new QHBoxLayout;
    auto *masterBox = new QGroupBox(QStringLiteral("Научный руководитель"));
    masterBox->setObjectName(QStringLiteral("MasterBox"));
    auto *masterGrid = new QGridLayout(masterBox);
    m_master = new QCheckBox(QStringLiteral("Вводить данные о руководителе"));
    m_master->setObjectName(QStringLiteral("cbMaster"));
    m_mfn = NewEdit(QStringLiteral("MFN"));
    m_mln = NewEdit(QStringLiteral("MLN"));
    m_msn = NewEdit(QStringLiteral("MSN"));
    m_mdegree = NewEdit(QStringLiteral("MDegree"));
    masterGrid->addWidget(m_master, 0, 0, 1, 2);
    AddRow(masterGrid, 1, QStringLiteral("Фамилия"), m_mfn);
    AddRow(masterGrid, 2, QStringLiteral("Имя"), m_mln);
    AddRow(masterGrid, 3, QStringLiteral("Отчество"), m_msn);
    AddRow(masterGrid, 4, QStringLiteral("Степень, звание"), m_mdegree);
    people->addWidget(masterBox);

    auto *studentBox = new QGroupBox(QStringLiteral("Студент"));
    studentBox->setObjectName(QStringLiteral("StudentBox"));
    auto *studentGrid = new QGridLayout(studentBox);
    m_fn = NewEdit(QStringLiteral("FN"));
    m_ln = NewEdit(QStringLiteral("LN"));
    m_sn = NewEdit(QStringLiteral("SN"));
    AddRow(studentGrid, 0, QStringLiteral("Фамилия"), m_fn);
    AddRow(studentGrid, 1, QStringLiteral("Имя"), m_ln);
    AddRow(studentGrid, 2, QStringLiteral("Отчество"), m_sn);
    studentGrid->setRowStretch(3, 1);
    people->addWidget(studentBox);
    work->addLayout(people);

    auto *studyGrid = new QGridLayout;
    m_fac = NewEdit(QStringLiteral("edFac"));
    auto *facLabel = new QLabel(QStringLiteral("Факультет"));
    facLabel->setBuddy(m_fac);
    studyGrid->addWidget(facLabel, 0, 0);
    studyGrid->addWidget(m_fac, 0, 1, 1, 2);
    // This label's text follows the group list (cbGroupChange), and Fields stores the label's text
    // as GroupCaption.
    m_groupLabel = new QLabel(QStringLiteral("Группа"));
    m_groupLabel->setObjectName(QStringLiteral("lGroup"));
    m_group = NewEdit(QStringLiteral("Group"));
    m_groupLabel->setBuddy(m_group);
    m_groupList = NewList(QStringLiteral("cbGroup"), core::GroupCaptionNames());
    studyGrid->addWidget(m_groupLabel, 1, 0);
    studyGrid->addWidget(m_group, 1, 1);
    studyGrid->addWidget(m_groupList, 1, 2);
    work->addLayout(studyGrid);
    work->addStretch(1);

    auto *buttons = new QHBoxLayout;
    auto *accept = NewButton(QStringLiteral("Button1"), QStringLiteral("Принять"));
    auto *clear = NewButton(QStringLiteral("Button2"), QStringLiteral("Очистить"));
    auto *close = NewButton(QStringLiteral("Button3"), QStringLiteral("Закрыть"));
    buttons->addStretch(1);
    buttons->addWidget(accept);
    buttons->addWidget(clear);
    buttons->addWidget(close);
    work->addLayout(buttons);
    m_pages->addTab(workTab, QStringLiteral("Работа"));

    connect(accept, &QPushButton::clicked, this, &TTitulWizard::Button1Click);
    connect(clear, &QPushButton::clicked, this, &TTitulWizard::Button2Click);
    connect(close, &QPushButton::clicked, this, &TTitulWizard::Button3Click);
    connect(m_master, &QCheckBox::toggled, this, &TTitulWizard::cbMasterClick);
    // The list is editable, so typing fires this as well as picking an item.
    connect(m_groupList, &QComboBox::currentTextChanged, this, &TTitulWizard::cbGroupChange);
    // Exceptions from YearChange are caught here so none leaves a Qt slot. YearChange's own
    // setText re-emits textChanged, so it runs once more, nested, with the current year before the
    // first error arrives here.
    connect(m_year, &QLineEdit::textChanged, this, [this] {
        try {
            YearChange();
        } catch (const std::exception &) {
            // The field is already back at the current year; the error ends here, as every
            // error of an event handler does.
            platform::TGlobalExHandler::HandleException();
        }
    });

    // FormCreate runs last, after the connections exist, so loading the year through SetFields
    // already triggers the year check.
    FormCreate();
}

// Storing only while visible avoids repeating the store that hideEvent already did.
TTitulWizard::~TTitulWizard() {
    if (isVisible())
        StoreFields();
}

// Upper is set before any Fill. Clear first puts the current year's defaults in the widgets; those
// values go to ReadTitulFields as the starting record, and whatever it returns is shown.
void TTitulWizard::FormCreate() {
    // The page is printed: it takes every letter typed, capitals by the platform's letter case.
    m_document.Upper = platform::UpperUtf8;
    Clear();
    core::TTitulFields fields = Fields();
    core::ReadTitulFields(m_settings, fields);
    SetFields(fields);
}

int TTitulWizard::CurrentYear() {
    return QDate::currentDate().year();
}

// Centres on the primary screen. For example, a 1920 x 1080 screen at 0, 0 and this 600 x 510
// dialog give 660, 285. Without a screen, Qt's placement is kept.
int TTitulWizard::ShowModal() {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
    }
    return exec();
}

// GroupCaption is read from the label, not from the list. The master fields are read even when
// they are disabled.
core::TTitulFields TTitulWizard::Fields() const {
    core::TTitulFields f;
    f.Ministry = m_ministry->text().toStdString();
    f.NameVUS = m_nameVUS->text().toStdString();
    f.Depart = m_depart->text().toStdString();
    f.City = m_city->text().toStdString();
    f.Year = m_year->text().toStdString();
    f.WorkType = m_workType->currentText().toStdString();
    f.WorkName = m_workName->text().toStdString();
    f.MFN = m_mfn->text().toStdString();
    f.MLN = m_mln->text().toStdString();
    f.MSN = m_msn->text().toStdString();
    f.MDegree = m_mdegree->text().toStdString();
    f.Master = m_master->isChecked();
    f.FN = m_fn->text().toStdString();
    f.LN = m_ln->text().toStdString();
    f.SN = m_sn->text().toStdString();
    f.Fac = m_fac->text().toStdString();
    f.GroupCaption = m_groupLabel->text().toStdString();
    f.Group = m_group->text().toStdString();
    return f;
}

// cbMasterClick and cbGroupChange are called directly because Qt emits toggled and
// currentTextChanged only on a change, and the enabled state and the label must follow the loaded
// values either way.
void TTitulWizard::SetFields(const core::TTitulFields &f) {
    m_ministry->setText(QString::fromStdString(f.Ministry));
    m_nameVUS->setText(QString::fromStdString(f.NameVUS));
    m_depart->setText(QString::fromStdString(f.Depart));
    m_city->setText(QString::fromStdString(f.City));
    m_year->setText(QString::fromStdString(f.Year));
    m_workType->setCurrentText(QString::fromStdString(f.WorkType));
    m_workName->setText(QString::fromStdString(f.WorkName));
    m_mfn->setText(QString::fromStdString(f.MFN));
    m_mln->setText(QString::fromStdString(f.MLN));
    m_msn->setText(QString::fromStdString(f.MSN));
    m_mdegree->setText(QString::fromStdString(f.MDegree));
    m_master->setChecked(f.Master);
    cbMasterClick();
    m_fn->setText(QString::fromStdString(f.FN));
    m_ln->setText(QString::fromStdString(f.LN));
    m_sn->setText(QString::fromStdString(f.SN));
    m_fac->setText(QString::fromStdString(f.Fac));
    m_groupList->setCurrentText(QString::fromStdString(f.GroupCaption));
    cbGroupChange();
    m_group->setText(QString::fromStdString(f.Group));
}

// Besides the defaults, the first tab is brought to the front.
void TTitulWizard::Clear() {
    SetFields(core::TTitulFields::Defaults(CurrentYear()));
    m_pages->setCurrentIndex(0);
}

void TTitulWizard::StoreFields() {
    core::WriteTitulFields(m_settings, Fields(), CurrentYear());
}

// The printer is created once, at high resolution and full page, and kept. Settings the preview
// changes on it therefore carry into the next Accept.
QPrinter &TTitulWizard::Printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setFullPage(true);
        m_printer->setPageOrientation(QPageLayout::Portrait);
        m_printer->setDocName(QStringLiteral("Титульный лист"));
    }
    return *m_printer;
}

// A rejected year is replaced by the current year and the error is rethrown to the handler in the
// connection. Other exceptions pass through unchanged.
void TTitulWizard::YearChange() {
    try {
        m_document.Year.SetYearText(m_year->text().toStdString());
    } catch (const core::ETitulError &) {
        m_year->setText(QString::number(CurrentYear()));
        throw;
    }
}

// Disabling keeps the typed values; Fields still reads them.
void TTitulWizard::cbMasterClick() {
    const bool on = m_master->isChecked();
    for (QLineEdit *edit : {m_mfn, m_mln, m_msn, m_mdegree})
        edit->setEnabled(on);
}

void TTitulWizard::cbGroupChange() {
    m_groupLabel->setText(m_groupList->currentText());
}

// If Fill fails, the error is reported and nothing is stored or previewed. A failure while laying
// out or previewing clears the busy cursor and rejects the dialog, which stores the fields through
// hideEvent, before the error is reported. On success the dialog stays open on the first tab.
void TTitulWizard::Button1Click() {
    try {
        m_document.Fill(Fields());
    } catch (const std::exception &) {
        platform::TGlobalExHandler::HandleException();
        return;
    }
    StoreFields();

    SetBusyCursor(true);
    try {
        QPrinter &printer = Printer();
        const platform::TReportMetrics metrics(printer);
        const QSize page = platform::ReportPageSize(printer);
        // The callback receives the laid-out report. ShowPreview, when set, replaces the Qt
        // preview.
        m_document.BuildTitlePage(metrics, page.width(), page.height(), [this, &printer](core::TNoWord &report) {
            // The preview waits on the user, not the user on the program.
            SetBusyCursor(false);
            if (ShowPreview)
                ShowPreview(report);
            else
                ShowReportPreview(printer, report, this);
        });
    } catch (const std::exception &) {
        SetBusyCursor(false);
        Button3Click();
        platform::TGlobalExHandler::HandleException();
        return;
    }
    SetBusyCursor(false);
    m_pages->setCurrentIndex(0);
}

// The widgets are reset before the stored fields are deleted.
void TTitulWizard::Button2Click() {
    Clear();
    core::DeleteTitulFields(m_settings);
}

// reject hides the dialog, so hideEvent stores the fields.
void TTitulWizard::Button3Click() {
    reject();
}

// Every hide stores the fields, whether it came from Accept's error path, Close, Escape or the
// frame's close button.
void TTitulWizard::hideEvent(QHideEvent *event) {
    StoreFields();
    QDialog::hideEvent(event);
}

void TTitulWizard::keyPressEvent(QKeyEvent *event) {
    // Plain F1 is consumed even without an OnHelp handler. Other keys go to QDialog, where Escape
    // rejects.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (OnHelp)
            OnHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ui

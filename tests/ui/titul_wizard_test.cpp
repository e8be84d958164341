// The title page wizard driven as a user would: defaults, typing, "Принять", "Очистить", Esc,
// the year check, the supervisor box, the group caption, and values kept for the next run.
#include "test_app.h"

#include "core/settings/settings_store.h"
#include "core/text/codepage.h"
#include "core/titul/titul_error.h"
#include "core/titul/work_document.h"

#include "platform/qt_text.h"

#include "ui/titul/printers.h"
#include "ui/titul/titul_wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

QString ThisYear() {
    return QString::number(QDate::currentDate().year());
}

// Looks a child up by its object name; a miss is recorded as a non-fatal failure that names the
// widget, but null is still returned and the test goes on with it.
template <class T> T *Find(QWidget &w, const char *name) {
    T *child = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// A shown wizard over a memory store; the preview hands the report's captions to the test.
struct WizardFixture {
    // Declared first, so it is initialised before the store and the wizard; the comma expression
    // runs TestApp() only for its effect and keeps true.
    bool app = (TestApp(), true);
    // Outlives every wizard that Open makes, so a later Open sees what an earlier wizard wrote:
    // this is how the tests model a next run of the program.
    core::TMemorySettingsStore store;
    std::unique_ptr<ui::TTitulWizard> wizard;
    // One entry per preview request, each holding the report's labels in slot order; Caption reads
    // only the last entry.
    std::vector<std::vector<core::TNoWordParagraph>> previews;

    WizardFixture() { Open(); }

    // Replaces any earlier wizard with a new one over the same store; the preview hook is set
    // before show, so no preview can reach a real dialog.
    void Open() {
        wizard = std::make_unique<ui::TTitulWizard>(store);
        wizard->ShowPreview = [this](core::TNoWord &report) { previews.push_back(report.Labels()); };
        wizard->show();
        // Events and clicks below need a mapped window, so the fixture waits for exposure before
        // any test touches a widget.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    }
    QLineEdit *Edit(const char *name) { return Find<QLineEdit>(*wizard, name); }
    QComboBox *List(const char *name) { return Find<QComboBox>(*wizard, name); }
    QTabWidget *Pages() { return Find<QTabWidget>(*wizard, "PageControl1"); }
    QCheckBox *Master() { return Find<QCheckBox>(*wizard, "cbMaster"); }
    QLabel *GroupLabel() { return Find<QLabel>(*wizard, "lGroup"); }

    // Key presses carrying each character (QTest's key tables know no Cyrillic).
    static void Keys(QWidget *w, const QString &text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QApplication::sendEvent(w, &release);
        }
    }
    // Clearing first makes the field hold exactly the typed text; each keystroke passes through
    // the edit's change handling as a user's would.
    void Type(const char *name, const QString &text) {
        QLineEdit *e = Edit(name);
        e->clear();
        Keys(e, text);
    }
    // Switches to the second tab before the click, so the Accept test can check that the wizard
    // returns to the first tab afterwards.
    void Click(const char *button) {
        Pages()->setCurrentIndex(1);
        QPushButton *b = Find<QPushButton>(*wizard, button);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Mixed case is typed on purpose: the Accept test checks the upper-cased organisation and
    // initials built from the lower-case "пётр". Index 3 of WorkType is "Курсовая работа" in the
    // default list.
    void FillIn() {
        Type("Ministry", QStringLiteral("министерство науки"));
        Type("NameVUS", QStringLiteral("Северный университет"));
        Type("City", QStringLiteral("Архангельск"));
        Type("Year", QStringLiteral("2023"));
        Pages()->setCurrentIndex(1);
        List("WorkType")->setCurrentIndex(3);
        Type("WorkName", QStringLiteral("Реформы Петра Первого"));
        Type("FN", QStringLiteral("Иванов"));
        Type("LN", QStringLiteral("пётр"));
        Type("SN", QStringLiteral("Сергеевич"));
        Type("MFN", QStringLiteral("Смирнова"));
        Type("MLN", QStringLiteral("Анна"));
        Type("MSN", QStringLiteral("Викторовна"));
        Type("MDegree", QStringLiteral("доцент"));
        Type("edFac", QStringLiteral("исторический"));
        Type("Group", QStringLiteral("ИС-21"));
    }
    // Reads one slot of the latest preview; back() needs at least one preview, which is why the
    // tests assert the preview count first, and at() throws on a bad slot.
    QString Caption(int slot) const { return QString::fromStdString(previews.back().at(slot).Caption); }
};

TEST(TitulWizard, opensWithTheDefaultsOnTheFirstTab) {
    WizardFixture f;
    ui::TTitulWizard &w = *f.wizard;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Мастер титульного листа"));
    EXPECT_EQ(w.size(), QSize(600, 510));
    EXPECT_EQ(f.Pages()->count(), 2);
    EXPECT_EQ(f.Pages()->tabText(0), QStringLiteral("Основное"));
    EXPECT_EQ(f.Pages()->tabText(1), QStringLiteral("Работа"));
    EXPECT_EQ(f.Pages()->currentIndex(), 0);
    EXPECT_EQ(f.Edit("Ministry")->text(), QStringLiteral("Министерство образования Российской Федерации"));
    EXPECT_EQ(f.Edit("NameVUS")->text(), QString());
    EXPECT_EQ(f.Edit("edDepart")->text(), QStringLiteral("Кафедра"));
    // The default year follows the clock; the last check below shows that the document's Year.Text
    // mirrors the edit from the start.
    EXPECT_EQ(f.Edit("Year")->text(), ThisYear());
    EXPECT_EQ(f.List("WorkType")->currentText(), QStringLiteral("Реферат"));
    QStringList types;
    for (int i = 0; i < f.List("WorkType")->count(); ++i)
        types << f.List("WorkType")->itemText(i);
    EXPECT_EQ(types, (QStringList{QStringLiteral("Доклад"), QStringLiteral("Реферат"), QStringLiteral("Диплом"),
                                  QStringLiteral("Курсовая работа")}));
    // The work type list is editable, so a type outside the four items can be typed in.
    EXPECT_TRUE(f.List("WorkType")->isEditable());
    EXPECT_TRUE(f.Master()->isChecked());
    EXPECT_EQ(f.Master()->text(), QStringLiteral("Вводить данные о руководителе"));
    EXPECT_EQ(f.GroupLabel()->text(), QStringLiteral("Группа"));
    EXPECT_EQ(f.List("cbGroup")->count(), 2);
    EXPECT_EQ(f.List("cbGroup")->itemText(1), QStringLiteral("Класс"));
    EXPECT_EQ(Find<QPushButton>(w, "Button1")->text(), QStringLiteral("Принять"));
    EXPECT_EQ(Find<QPushButton>(w, "Button2")->text(), QStringLiteral("Очистить"));
    EXPECT_EQ(Find<QPushButton>(w, "Button3")->text(), QStringLiteral("Закрыть"));
    EXPECT_EQ(w.Document().Year.Text, f.Edit("Year")->text().toStdString());
}

TEST(TitulWizard, Accept_buildsThePageFromTheFields_andStaysOpenOnTheFirstTab) {
    WizardFixture f;
    f.FillIn();
    f.List("cbGroup")->setCurrentIndex(1);
    EXPECT_EQ(f.GroupLabel()->text(), QStringLiteral("Класс"));
    f.Click("Button1");

    ASSERT_EQ(f.previews.size(), 1u);
    ASSERT_EQ(f.previews.back().size(), static_cast<size_t>(core::kTitulSlotCount));
    // Only the organisation is upper-cased: "министерство науки" gives "МИНИСТЕРСТВО НАУКИ", while
    // the other slots print their fields as typed.
    EXPECT_EQ(f.Caption(core::slOrganisation), QStringLiteral("МИНИСТЕРСТВО НАУКИ"));
    EXPECT_EQ(f.Caption(core::slInstitution), QStringLiteral("Северный университет"));
    EXPECT_EQ(f.Caption(core::slDepartment), QStringLiteral("Кафедра"));
    EXPECT_EQ(f.Caption(core::slWorkType), QStringLiteral("Курсовая работа"));
    EXPECT_EQ(f.Caption(core::slWorkTitle), QStringLiteral("Реформы Петра Первого"));
    // Surname, then the initials of the first name and patronymic: "Иванов", "пётр", "Сергеевич"
    // give "Иванов П.С.", with the lower-case "п" raised to "П".
    EXPECT_EQ(f.Caption(core::slStudent), QStringLiteral("Выполнил: Иванов П.С."));
    EXPECT_EQ(f.Caption(core::slFaculty), QStringLiteral("Факультет исторический"));
    // The caption chosen in cbGroup ("Класс" here, shown in lGroup as well) is joined with a space
    // to the typed group.
    EXPECT_EQ(f.Caption(core::slGroup), QStringLiteral("Класс ИС-21"));
    // The degree comes before the supervisor's surname and initials: "доцент Смирнова А.В.".
    EXPECT_EQ(f.Caption(core::slSupervisor), QStringLiteral("Научный руководитель: доцент Смирнова А.В."));
    EXPECT_EQ(f.Caption(core::slCity), QStringLiteral("Архангельск"));
    EXPECT_EQ(f.Caption(core::slYear), QStringLiteral("2023"));
    // Laid out with the printer's fonts on its paper: the organisation centred at the top.
    const core::TNoWordParagraph &org = f.previews.back()[core::slOrganisation];
    // Only the top is fixed; width and height depend on the printer's fonts, so they are bounded
    // from below.
    EXPECT_EQ(org.Top, 70);
    EXPECT_GT(org.Width, 100);
    EXPECT_GT(org.Height, 10);

    // Accepting keeps the wizard open, goes back to the first tab and leaves the fields filled in.
    EXPECT_TRUE(f.wizard->isVisible());
    EXPECT_EQ(f.Pages()->currentIndex(), 0);
    EXPECT_EQ(f.Edit("City")->text(), QStringLiteral("Архангельск")) << "the fields stay for the next page";
}

TEST(TitulWizard, lettersOutsideTheCollectionsCodePage_arePrintedAsTyped_andKeptForTheNextRun) {
    WizardFixture f;
    f.FillIn();
    f.Type("Ministry", QStringLiteral("Қазақстан білім министрлігі, école"));
    f.Type("City", QStringLiteral("Өскемен"));
    f.Type("FN", QStringLiteral("Müller"));
    f.Type("LN", QStringLiteral("élise"));
    f.Type("SN", QStringLiteral("әлиқызы"));
    f.Type("WorkName", QStringLiteral("Üb€r das Ж"));
    f.Click("Button1");
    ASSERT_EQ(f.previews.size(), 1u);
    EXPECT_EQ(f.Caption(core::slOrganisation), QStringLiteral("ҚАЗАҚСТАН БІЛІМ МИНИСТРЛІГІ, ÉCOLE"));
    EXPECT_EQ(f.Caption(core::slCity), QStringLiteral("Өскемен"));
    // The initials from "élise" and "әлиқызы" are upper-cased too, to "É" and "Ә", so the
    // upper-casing reaches letters beyond Russian.
    EXPECT_EQ(f.Caption(core::slStudent), QStringLiteral("Выполнил: Müller É.Ә."));
    EXPECT_EQ(f.Caption(core::slWorkTitle), QStringLiteral("Üb€r das Ж"));
    // No caption may hold a '?', which would show that a character had been replaced while the
    // text was converted.
    for (const auto &label : f.previews.back())
        EXPECT_FALSE(QString::fromStdString(label.Caption).contains(QLatin1Char('?'))) << label.Caption;

    f.wizard->hide(); // stores the fields
    // A fresh wizard over the same store must give back the non-Russian letters unchanged.
    f.Open();
    EXPECT_EQ(f.Edit("City")->text(), QStringLiteral("Өскемен"));
    EXPECT_EQ(f.Edit("LN")->text(), QStringLiteral("élise"));
}

TEST(TitulWizard, supervisorBox_enablesItsFields_andAnEmptySupervisorPrintsNoLine) {
    WizardFixture f;
    const char *fields[] = {"MFN", "MLN", "MSN", "MDegree"};
    f.Pages()->setCurrentIndex(1);
    // Clicked near the left edge, on the indicator, because Qt toggles a check box only when the
    // click falls on its indicator or its text.
    QTest::mouseClick(f.Master(), Qt::LeftButton, {}, QPoint(5, f.Master()->height() / 2));
    EXPECT_FALSE(f.Master()->isChecked());
    for (const char *name : fields)
        EXPECT_FALSE(f.Edit(name)->isEnabled()) << name;
    QTest::mouseClick(f.Master(), Qt::LeftButton, {}, QPoint(5, f.Master()->height() / 2));
    for (const char *name : fields)
        EXPECT_TRUE(f.Edit(name)->isEnabled()) << name;

    f.Click("Button1");
    ASSERT_EQ(f.previews.size(), 1u);
    // Nothing was filled in, so the supervisor slot holds a single space rather than an empty
    // string, and a student with no names prints "Нет имени.".
    EXPECT_EQ(f.Caption(core::slSupervisor), QStringLiteral(" "));
    EXPECT_EQ(f.Caption(core::slStudent), QStringLiteral("Выполнил: Нет имени."));
}

TEST(TitulWizard, yearThatIsNoNumber_putsTheCurrentYearBack_andAnEmptyYearPrintsTheLastValidOne) {
    WizardFixture f;
    f.Type("Year", QStringLiteral("1999"));
    EXPECT_EQ(f.wizard->Document().Year.Year, 1999);
    // "x" turns the text into "1999x", which is not a number: the edit falls back to the current
    // year, and the document's text follows it.
    WizardFixture::Keys(f.Edit("Year"), QStringLiteral("x"));
    EXPECT_EQ(f.Edit("Year")->text(), ThisYear());
    EXPECT_EQ(f.wizard->Document().Year.Text, ThisYear().toStdString());
    // With the edit's signals blocked, setText does not reach the handler; calling YearChange
    // directly shows that it raises ETitulError for "двадцатый", and the edit still ends back at
    // the current year.
    EXPECT_THROW(
        {
            const QSignalBlocker block(f.Edit("Year"));
            f.Edit("Year")->setText(QStringLiteral("двадцатый"));
            f.wizard->YearChange();
        },
        core::ETitulError);
    EXPECT_EQ(f.Edit("Year")->text(), ThisYear());

    // An empty year is not treated as an invalid number: the page prints the last valid year,
    // 2022.
    f.Type("Year", QStringLiteral("2022"));
    f.Edit("Year")->clear();
    f.Click("Button1");
    ASSERT_EQ(f.previews.size(), 1u);
    EXPECT_EQ(f.Caption(core::slYear), QStringLiteral("2022"));
}

TEST(TitulWizard, Clear_restoresTheDefaultsHereAndInTheStore) {
    WizardFixture f;
    f.FillIn();
    f.List("cbGroup")->setCurrentIndex(1);
    // Unchecking the supervisor box disables MFN, so the check after Clear shows that Clear
    // enables it again.
    QTest::mouseClick(f.Master(), Qt::LeftButton, {}, QPoint(5, f.Master()->height() / 2));
    f.Click("Button1");
    // Accept has written the fields to the store, so an empty store after Clear shows that Clear
    // removed them.
    ASSERT_FALSE(f.store.Values().empty());

    f.Click("Button2");
    // The defaults are built for the current year, so Clear also resets a year that was typed in.
    EXPECT_EQ(f.wizard->Fields(), core::TTitulFields::Defaults(QDate::currentDate().year()));
    EXPECT_EQ(f.GroupLabel()->text(), QStringLiteral("Группа"));
    EXPECT_TRUE(f.Edit("MFN")->isEnabled());
    EXPECT_EQ(f.Pages()->currentIndex(), 0);
    EXPECT_TRUE(f.store.Values().empty());

    f.wizard->close();
    EXPECT_TRUE(f.store.Values().empty()) << "closing after clearing stores nothing";
}

TEST(TitulWizard, EscAndClose_hideTheWizard_andTheValuesComeBackInTheNextRun) {
    WizardFixture f;
    f.FillIn();
    f.List("cbGroup")->setCurrentIndex(1);
    // Snapshot taken before Esc, including the "Класс" choice, to compare with both the reshown
    // wizard and the new one.
    const core::TTitulFields entered = f.wizard->Fields();
    // Escape is sent to a line edit and still hides the whole wizard.
    QTest::keyClick(f.Edit("Group"), Qt::Key_Escape);
    EXPECT_FALSE(f.wizard->isVisible());

    // Opened again in the same run: as left.
    f.wizard->show();
    // Showing the same object again keeps everything as it was left.
    EXPECT_EQ(f.wizard->Fields(), entered);
    f.Click("Button3");
    EXPECT_FALSE(f.wizard->isVisible());

    // A new run with the same store.
    f.Open();
    // The new wizard reads the store: the fields, the group caption, the year text "2023" and its
    // parsed value 2023 all come back.
    EXPECT_EQ(f.wizard->Fields(), entered);
    EXPECT_EQ(f.GroupLabel()->text(), QStringLiteral("Класс"));
    EXPECT_EQ(f.Edit("Year")->text(), QStringLiteral("2023"));
    EXPECT_EQ(f.wizard->Document().Year.Year, 2023);
}

TEST(TitulWizard, pageThatCannotBeShown_closesTheWizard) {
    WizardFixture f;
    // A preview hook that throws leaves the wizard hidden after Accept.
    f.wizard->ShowPreview = [](core::TNoWord &) { throw std::runtime_error("no preview"); };
    f.Click("Button1");
    EXPECT_FALSE(f.wizard->isVisible());
}

TEST(TitulWizard, defaultPreview_isQtsPrintPreview) {
    WizardFixture f;
    f.FillIn();
    f.wizard->ShowPreview = nullptr;
    QString shown;
    // With the hook unset, the click opens a modal QPrintPreviewDialog; this zero timer fires
    // inside that dialog's loop, records the dialog's name and rejects it, so the click returns.
    QTimer::singleShot(0, f.wizard.get(), [&] {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            shown = preview->objectName();
            preview->reject();
        }
    });
    f.Click("Button1");
    EXPECT_EQ(shown, QStringLiteral("TitulPreview"));
    // Rejecting the preview does not close the wizard.
    EXPECT_TRUE(f.wizard->isVisible());
}

TEST(TitulWizard, command_refusedWithoutAPrinter_shownWithOne) {
    WizardFixture f;
    f.wizard->hide();
    // The message log is cleared so that only the message from this refusal is compared.
    ShownMessages().clear();
    EXPECT_FALSE(ui::AnyPrinterInstalled(QStringList{}));
    EXPECT_TRUE(ui::AnyPrinterInstalled(QStringList{QStringLiteral("Kyocera")}));

    // With an empty printer list the command returns false and shows the message without showing
    // the wizard.
    EXPECT_FALSE(ui::RunTitulWizard(*f.wizard, nullptr, QStringList{}));
    EXPECT_EQ(ShownMessages(), QStringList{QStringLiteral("Не найдено установленных принтеров!")});
    EXPECT_FALSE(f.wizard->isVisible());

    bool wasModal = false;
    // Runs inside the wizard's modal loop: it records that the wizard is the active modal widget,
    // then closes it through Button3Click so RunTitulWizard can return.
    QTimer::singleShot(0, f.wizard.get(), [&] {
        wasModal = QApplication::activeModalWidget() == f.wizard.get();
        f.wizard->Button3Click();
    });
    EXPECT_TRUE(ui::RunTitulWizard(*f.wizard, nullptr, QStringList{QStringLiteral("Kyocera")}));
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(f.wizard->isVisible());
}

} // namespace

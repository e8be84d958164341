// The tree font dialog: what it shows on opening, the preview on the trees, the size clamp, OK,
// "Восстановить", "Отмена" and the close rules, and how a tree takes the settings.
#include "test_app.h"

#include "core/commands/commands.h"
#include "core/layout/rdata.h"
#include "core/settings/settings_store.h"
#include "core/text/codepage.h"
#include "core/tree/tree_font.h"

#include "platform/qt_text.h"

#include "ui/tree/form_font_tree.h"
#include "ui/tree/tree_font_apply.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using core::TTreeFontProperties;

// Converts a UTF-8 literal to code page 1251. The store holds strings in that form, as the Style
// check in the OK test compares against W(...).
std::string W(const char *utf8) {
    return core::Utf8ToCp1251(utf8);
}
// Builds the store value name of one setting under the "Text" target, which is the target that
// ShowDialog("Text") reads and writes.
std::string N(const char *suffix) {
    return core::TreeFontValueName("Text", suffix);
}

constexpr core::TColor kLayoutSelect = 0x525A6E;     // RGB 110, 90, 82: no colour name
constexpr core::TColor kLayoutSelectText = 0xD5E1F6; // RGB 246, 225, 213: no colour name

// Two html tree records with different selection colours. The first-run test expects the defaults
// to carry the last record's colours, so a dialog that read the first record would fail it.
core::TDynamicDataArray SampleLayout() {
    core::RData first;
    first.Kind = core::kKindHtmlTree;
    first.SelectColor = 0xCC9966;
    first.SelectTextColor = 0xFFFFFF;
    core::RData last = first;
    last.SelectColor = kLayoutSelect;
    last.SelectTextColor = kLayoutSelectText;
    return {first, last};
}

// TColor keeps red in the low byte, so 0x000080 becomes QColor(128, 0, 0), maroon, and
// kLayoutSelect 0x525A6E becomes QColor(110, 90, 82).
QColor Q(core::TColor c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A dialog over a memory store, with a contents tree that the dialog's callback paints.
struct DialogFixture {
    // Members are initialised in declaration order, so this comma expression calls TestApp()
    // before the tree and the dialog are built; it must stay the first member.
    bool app = (TestApp(), true); // before the first widget
    core::TMemorySettingsStore store;
    core::TDynamicDataArray layout = SampleLayout();
    QTreeWidget tree;
    std::vector<TTreeFontProperties> applied; // every call of the callback
    // When set, the callback records the properties and then throws, to test that the dialog
    // withstands a failing apply.
    bool failTrees = false;
    // Declared last, so the store and the layout it is given are built before it.
    ui::TFormFontTree dialog{store, layout};

    DialogFixture() {
        auto *top = new QTreeWidgetItem(&tree, {QStringLiteral("Введение в предмет")});
        new QTreeWidgetItem(top, {QStringLiteral("Глава первая")});
        // The properties are pushed before the throw, so a test can count the tries even when
        // applying fails.
        dialog.ApplyToTrees = [this](const TTreeFontProperties &p) {
            applied.push_back(p);
            if (failTrees)
                throw std::runtime_error("tree gone");
            ui::ApplyTreeFontTo(&tree, p);
        };
    }

    // Looks a control up by its object name. A missing control is reported, but the null pointer
    // is still returned to the caller.
    template <class T> T *Find(const char *name) {
        T *w = dialog.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QListWidget *FontList() { return Find<QListWidget>("SListBoxFont"); }
    QComboBox *Combo(const char *name) { return Find<QComboBox>(name); }
    QLineEdit *Size() { return Find<QLineEdit>("SEditFontSize"); }
    QCheckBox *Check(const char *name) { return Find<QCheckBox>(name); }
    void Click(const char *button) { Find<QPushButton>(button)->click(); }
    // Selects a colour by its name in the combo. The ASSERT ends only this helper when the name is
    // absent.
    void Pick(const char *combo, const char *colorName) {
        QComboBox *box = Combo(combo);
        const int i = box->findText(QString::fromLatin1(colorName));
        ASSERT_GE(i, 0) << colorName;
        box->setCurrentIndex(i);
    }
    // Returns an empty string when nothing is selected, as happens for a stored face that the list
    // does not hold.
    QString SelectedFont() {
        const auto selected = FontList()->selectedItems();
        return selected.isEmpty() ? QString() : selected.first()->text();
    }

    // Runs the dialog modally; the steps run inside its modal loop and must close it.
    int Run(const std::function<void()> &steps) {
        bool ran = false;
        // The dialog is the timer's context, so the lambda runs inside ShowDialog's modal loop. If
        // the steps leave the dialog open it is closed with mrNone, which keeps ShowDialog from
        // waiting forever.
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog)); // keys and focus need the active window
            steps();
            ran = true;
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the steps left the dialog open";
                dialog.CloseModal(ui::TMSForm::mrNone);
            }
        });
        const int result = dialog.ShowDialog("Text");
        EXPECT_TRUE(ran);
        return result;
    }

    void StoreAll(const TTreeFontProperties &p) { ASSERT_TRUE(core::WriteTreeFont(store, "Text", p)); }
};

// Every field differs from the first-run values, so a test can tell stored settings from defaults.
// The colours are TColor, with blue in the high byte.
TTreeFontProperties Stored() {
    TTreeFontProperties p;
    p.FontName = "Tahoma";
    p.FontColor = 0x000080; // clMaroon
    p.FontSize = 14;
    p.FontStyle = core::fsBold | core::fsUnderline;
    p.SelectColor = 0x800000;   // clNavy
    p.SelectedColor = 0x00FFFF; // clYellow
    p.HotTrack = true;
    p.HotTrackColor = 0xFF0000; // clBlue
    p.Preview = true;
    return p;
}

// Equal minimum and maximum sizes are what make the dialog fixed-size.
TEST(FormFontTree, form_isTheFixedSizeDialogShriftWithItsControls) {
    DialogFixture f;
    EXPECT_EQ(f.dialog.windowTitle(), QStringLiteral("Шрифт"));
    EXPECT_EQ(f.dialog.size(), QSize(355, 412));
    EXPECT_EQ(f.dialog.minimumSize(), f.dialog.maximumSize());
    EXPECT_EQ(f.Check("SCheckBoxHotTrack")->text(), QStringLiteral("Наведение"));
    EXPECT_EQ(f.Check("SCheckBoxPreview")->text(), QStringLiteral("Предварительный просмотр"));
    EXPECT_EQ(f.Find<QPushButton>("SButtonApply")->text(), QStringLiteral("OK"));
    EXPECT_EQ(f.Find<QPushButton>("SButtonReset")->text(), QStringLiteral("Восстановить"));
    EXPECT_EQ(f.Find<QPushButton>("SButtonCancel")->text(), QStringLiteral("Отмена"));
    // The edit takes two characters, so "99" can be typed but "100" cannot. The spin's range of
    // 0..32 is separate from the 6..72 clamp checked further down.
    EXPECT_EQ(f.Size()->maxLength(), 2);
    auto *spin = f.Find<ui::TMSeSkinSpinButton>("SSpinButtonFontSize");
    EXPECT_EQ(spin->Minimum(), 0);
    EXPECT_EQ(spin->Maximum(), 32);

    QStringList labels;
    for (const QLabel *l : f.dialog.findChildren<QLabel *>())
        labels << l->text();
    for (const char *text : {"Название шрифта:", "Цвет шрифта:", "Размер шрифта:", "Стиль шрифта:", "Цвет выделения:",
                             "Цвет выделенного шрифта:", "Цвет наведения:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;

    QComboBox *style = f.Combo("SCBoxFontStyle");
    EXPECT_TRUE(style->isEditable());
    EXPECT_EQ(style->maxVisibleItems(), 6);
    QStringList styles;
    for (int i = 0; i < style->count(); ++i)
        styles << style->itemText(i);
    EXPECT_EQ(styles, (QStringList{QStringLiteral("Нормальный"), QStringLiteral("Жирный"), QStringLiteral("Курсив"),
                                   QStringLiteral("Жирный курсив"), QStringLiteral("Подчеркнутый")}));

    for (const char *name :
         {"SCBoxFontColor", "SCBoxFontSelectColor", "SCBoxFontSelectedColor", "SCBoxFontHotTrackColor"}) {
        SCOPED_TRACE(name);
        QComboBox *box = f.Combo(name);
        EXPECT_FALSE(box->isEditable());
        // Each colour box offers the 20 entries of kColorNames, in that order.
        ASSERT_EQ(box->count(), 20);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(box->itemText(i).toStdString(), core::kColorNames[static_cast<size_t>(i)].Name);
    }
}

TEST(FormFontTree, fontList_offersTheStoredNamesInTheirOrderAndTheInstalledFaces) {
    DialogFixture f;
    // The list must show the 78 stored names in their own order, with the installed faces mixed in
    // among them.
    const QStringList &stored = ui::TFormFontTree::StoredFontNames();
    EXPECT_EQ(stored.size(), 78);
    QStringList offered;
    for (int i = 0; i < f.FontList()->count(); ++i)
        offered << f.FontList()->item(i)->text();

    QStringList storedAsListed; // the stored names in the order the list shows them
    for (const QString &name : offered)
        if (stored.contains(name))
            storedAsListed << name;
    EXPECT_EQ(storedAsListed, stored);
    EXPECT_EQ(offered.first(), QStringLiteral("@Arial Unicode MS"));

    int installed = 0;
    for (const QString &family : QFontDatabase::families()) {
        // Private families and names that will not convert strictly to code page 1251 are skipped.
        // Counting the remaining families keeps the loop from passing when it checks nothing.
        if (QFontDatabase::isPrivateFamily(family) || !core::Utf8ToCp1251Strict(family.toStdString()))
            continue;
        ++installed;
        EXPECT_TRUE(offered.contains(family, Qt::CaseInsensitive)) << family.toStdString();
    }
    EXPECT_GT(installed, 0);
    // removeDuplicates returns how many entries it removed, so zero means no face is listed twice.
    EXPECT_EQ(offered.removeDuplicates(), 0);
}

// The store starts empty here, so every control shows a default value.
TEST(FormFontTree, firstRun_opensOnArialTenBlackTheLayoutsColoursNoHotTrackPreviewOn) {
    DialogFixture f;
    const int result = f.Run([&] {
        EXPECT_EQ(f.SelectedFont(), QStringLiteral("Arial"));
        EXPECT_EQ(f.Combo("SCBoxFontColor")->currentText(), QStringLiteral("clBlack"));
        EXPECT_EQ(f.Size()->text(), QStringLiteral("10"));
        EXPECT_EQ(f.Combo("SCBoxFontStyle")->currentText(), QStringLiteral("Нормальный"));
        // The last contents tree's selection colours have no name: no item is chosen for them.
        EXPECT_EQ(f.Combo("SCBoxFontSelectColor")->currentIndex(), -1);
        EXPECT_EQ(f.Combo("SCBoxFontSelectedColor")->currentIndex(), -1);
        EXPECT_FALSE(f.Check("SCheckBoxHotTrack")->isChecked());
        EXPECT_EQ(f.Combo("SCBoxFontHotTrackColor")->currentText(), QStringLiteral("clOlive"));
        EXPECT_TRUE(f.Check("SCheckBoxPreview")->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), f.FontList());
        EXPECT_EQ(f.dialog.CloseAction, ui::TFormFontTree::caRestore);
        EXPECT_TRUE(f.applied.empty()); // opening shows nothing on the trees
        f.Click("SButtonCancel");
    });
    EXPECT_EQ(result, ui::TMSForm::mrCancel);
    // A default-constructed TTreeFontProperties differs from Defaults only in the two selection
    // colours, which come from the last layout record.
    TTreeFontProperties defaults;
    defaults.SelectColor = kLayoutSelect;
    defaults.SelectedColor = kLayoutSelectText;
    EXPECT_EQ(f.dialog.Defaults, defaults);
    // Cancel after a first run leaves the store with no values at all.
    EXPECT_TRUE(f.store.Values().empty());
}

TEST(FormFontTree, storedSettings_fillTheControls) {
    DialogFixture f;
    f.StoreAll(Stored());
    f.Run([&] {
        EXPECT_EQ(f.SelectedFont(), QStringLiteral("Tahoma"));
        EXPECT_EQ(f.Combo("SCBoxFontColor")->currentText(), QStringLiteral("clMaroon"));
        EXPECT_EQ(f.Size()->text(), QStringLiteral("14"));
        // Bold together with underline shows as "Жирный Подчеркнутый". That text is not one of the
        // five list items, which the editable box accepts.
        EXPECT_EQ(f.Combo("SCBoxFontStyle")->currentText(), QStringLiteral("Жирный Подчеркнутый"));
        EXPECT_EQ(f.Combo("SCBoxFontSelectColor")->currentText(), QStringLiteral("clNavy"));
        EXPECT_EQ(f.Combo("SCBoxFontSelectedColor")->currentText(), QStringLiteral("clYellow"));
        EXPECT_TRUE(f.Check("SCheckBoxHotTrack")->isChecked());
        EXPECT_EQ(f.Combo("SCBoxFontHotTrackColor")->currentText(), QStringLiteral("clBlue"));
        // The spin's position follows the stored size as well as the edit.
        EXPECT_EQ(f.Find<ui::TMSeSkinSpinButton>("SSpinButtonFontSize")->Position(), 14);
        f.Click("SButtonCancel");
    });
    // Saved holds what was read at opening, and Cancel does not change it.
    EXPECT_EQ(f.dialog.Saved, Stored());
}

TEST(FormFontTree, sizeEdit_isClampedWhenTheFocusLeavesIt_andPreviewedOnTheTrees) {
    // The sizes shown are held to 6..72, and text that is not a number becomes 10. Each case
    // starts from a stored size of 20, so its result can be told apart and Cancel's restore can be
    // checked.
    struct Case {
        const char *name;
        QString typed;
        QString shown;
        int applied;
    };
    const Case cases[] = {
        {"4 becomes 6", QStringLiteral("4"), QStringLiteral("6"), 6},
        {"0 becomes 6", QStringLiteral("0"), QStringLiteral("6"), 6},
        {"-5 becomes 6", QStringLiteral("-5"), QStringLiteral("6"), 6},
        {"6 stays", QStringLiteral("6"), QStringLiteral("6"), 6},
        {"15 stays", QStringLiteral("15"), QStringLiteral("15"), 15},
        {"72 stays", QStringLiteral("72"), QStringLiteral("72"), 72},
        {"99 becomes 72", QStringLiteral("99"), QStringLiteral("72"), 72},
        {"letters become the default size", QStringLiteral("ab"), QStringLiteral("10"), 10},
        {"an empty edit becomes the default size", QString(), QStringLiteral("10"), 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        TTreeFontProperties start = Stored();
        start.FontSize = 20;
        f.StoreAll(start);
        f.Run([&] {
            // setText alone neither clamps nor previews. Moving the focus to the font list takes
            // it off the edit, and that commit clamps the size and previews it, because Stored()
            // has the preview on.
            f.Size()->setFocus();
            f.Size()->setText(c.typed);
            EXPECT_EQ(f.Size()->text(), c.typed) << "not while typing";
            f.FontList()->setFocus();
            EXPECT_EQ(f.Size()->text(), c.shown);
            ASSERT_FALSE(f.applied.empty());
            EXPECT_EQ(f.applied.back().FontSize, c.applied);
            EXPECT_EQ(f.tree.font().pointSize(), c.applied);
            f.Click("SButtonCancel");
        });
        EXPECT_EQ(f.tree.font().pointSize(), 20); // "Отмена" put the tree back
    }
}

// Starts from the defaults (size 10). A typed 4 is out of range and is not previewed; Tab commits
// it as 6. From 6, up gives 7, and two downs give 6 because 5 is too small. From 32, up stays at
// 32, the spin's top, even though the edit allows up to 72.
TEST(FormFontTree, typedSizeAndSpin_changeTheSizeWithinTheirLimits) {
    DialogFixture f;
    f.Run([&] {
        QLineEdit *size = f.Size();
        size->setFocus();
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("4"));
        EXPECT_EQ(size->text(), QStringLiteral("4"));
        EXPECT_EQ(f.tree.font().pointSize(), 10) << "a size out of range waits for its commit";
        QTest::keyClick(size, Qt::Key_Tab);
        EXPECT_EQ(size->text(), QStringLiteral("6"));
        EXPECT_EQ(f.tree.font().pointSize(), 6);

        auto *spin = f.Find<ui::TMSeSkinSpinButton>("SSpinButtonFontSize");
        auto *up = spin->findChild<QToolButton *>(QStringLiteral("SpinUp"));
        auto *down = spin->findChild<QToolButton *>(QStringLiteral("SpinDown"));
        up->click();
        EXPECT_EQ(size->text(), QStringLiteral("7"));
        EXPECT_EQ(f.tree.font().pointSize(), 7);
        down->click();
        down->click();
        EXPECT_EQ(size->text(), QStringLiteral("6")); // 5 is below the smallest size
        size->setText(QStringLiteral("32"));
        up->click(); // the spin ends at 32
        EXPECT_EQ(size->text(), QStringLiteral("32"));
        f.Click("SButtonApply");
    });
    // OK stores the size that the spin left in the edit.
    EXPECT_EQ(f.store.ReadInteger(N("Size")), 32);
}

// Each key previews a size that is in range at once. Return acts as OK, which clamps the size,
// stores it and shows the clamped value in the edit.
TEST(FormFontTree, sizeTypedKeyByKey_isTheSizeTyped_andEnterCommitsIt) {
    struct Case {
        const char *name;
        QString typed;
        int stored;
    };
    const Case cases[] = {
        {"12", QStringLiteral("12"), 12},
        {"72", QStringLiteral("72"), 72},
        {"4, held to the smallest at Enter", QStringLiteral("4"), 6},
        {"99, held to the largest at Enter", QStringLiteral("99"), 72},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        const int result = f.Run([&] {
            QLineEdit *size = f.Size();
            size->setFocus();
            size->selectAll();
            QTest::keyClicks(size, c.typed);
            EXPECT_EQ(size->text(), c.typed);
            // The condition is true only for 12 and 72, the sizes inside 6..72.
            if (c.stored == c.typed.toInt()) {
                EXPECT_EQ(f.tree.font().pointSize(), c.stored) << "a size in range shows at once";
            }
            QTest::keyClick(size, Qt::Key_Return);
        });
        EXPECT_EQ(result, ui::TMSForm::mrOk);
        EXPECT_EQ(f.store.ReadInteger(N("Size")), c.stored);
        EXPECT_EQ(f.Size()->text(), QString::number(c.stored));
    }
}

// The tree is first given the stored look, so there is a known state for Cancel to restore. clLime
// corresponds to Qt::green, (0, 255, 0).
TEST(FormFontTree, previewOnThenCancel_treesReturnToTheirLookAndNothingIsStored) {
    DialogFixture f;
    f.StoreAll(Stored());
    ui::ApplyTreeFontTo(&f.tree, Stored()); // what the tree list showed before the dialog
    const auto before = f.store.Values();
    const int result = f.Run([&] {
        f.Pick("SCBoxFontColor", "clRed");
        f.Pick("SCBoxFontSelectColor", "clLime");
        EXPECT_EQ(f.tree.palette().color(QPalette::Text), QColor(Qt::red));
        EXPECT_EQ(f.tree.palette().color(QPalette::Highlight), QColor(Qt::green));
        f.Click("SButtonCancel");
    });
    EXPECT_EQ(result, ui::TMSForm::mrCancel);
    // Cancel re-applies what was read at opening, so the last call carries the stored settings.
    EXPECT_EQ(f.applied.back(), Stored());
    EXPECT_EQ(f.tree.palette().color(QPalette::Text), Q(Stored().FontColor));
    EXPECT_EQ(f.tree.palette().color(QPalette::Highlight), Q(Stored().SelectColor));
    EXPECT_EQ(f.store.Values(), before);
}

TEST(FormFontTree, keys_enterIsOkEscapeIsCancelEvenInTheEditableStyleBox) {
    struct Case {
        const char *name;
        const char *focus;
        Qt::Key key;
        int result;
        bool stored;
    };
    // Picking clRed first is what tells OK from Cancel. OK stores 0x0000FF and applies it last.
    // Cancel re-applies the empty store's black (0) and writes nothing, so ReadInteger gives
    // nullopt. Return on the focused Cancel button presses it instead of OK.
    const Case cases[] = {
        {"Esc in the style box", "SCBoxFontStyle", Qt::Key_Escape, ui::TMSForm::mrCancel, false},
        {"Esc in the font list", "SListBoxFont", Qt::Key_Escape, ui::TMSForm::mrCancel, false},
        {"Enter in the style box", "SCBoxFontStyle", Qt::Key_Return, ui::TMSForm::mrOk, true},
        {"Enter in the size edit", "SEditFontSize", Qt::Key_Enter, ui::TMSForm::mrOk, true},
        {"Enter on the focused cancel button", "SButtonCancel", Qt::Key_Return, ui::TMSForm::mrCancel, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        const int result = f.Run([&] {
            f.Pick("SCBoxFontColor", "clRed");
            QWidget *target = f.Find<QWidget>(c.focus);
            target->setFocus();
            QTest::keyClick(target, c.key);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(f.applied.back().FontColor, c.stored ? 0x0000FFu : 0u);
        EXPECT_EQ(f.store.ReadInteger(N("Color")), c.stored ? std::optional<int>(0x0000FF) : std::nullopt);
    }
}

TEST(FormFontTree, previewOff_treesChangeOnlyWithOk) {
    DialogFixture f;
    f.Run([&] {
        QCheckBox *preview = f.Check("SCheckBoxPreview");
        // The click lands 8 pixels from the left edge at half the height, on the check box's box
        // rather than its caption.
        QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(8, preview->height() / 2));
        EXPECT_FALSE(preview->isChecked());
        EXPECT_FALSE(f.dialog.Current.Preview);
        // Calls are counted after unchecking, so the later colour and size changes must add none.
        const size_t calls = f.applied.size();
        f.Pick("SCBoxFontColor", "clGreen");
        f.Size()->setText(QStringLiteral("4"));
        EXPECT_EQ(f.applied.size(), calls);
        f.Click("SButtonApply");
    });
    ASSERT_FALSE(f.applied.empty());
    EXPECT_EQ(f.applied.back().FontColor, 0x008000u);
    // 0x008000 is green in TColor, so the tree's text turns QColor(0, 0x80, 0).
    EXPECT_EQ(f.applied.back().FontSize, 6) << "OK commits the size: the clamp works without the preview too";
    EXPECT_EQ(f.Size()->text(), QStringLiteral("6"));
    EXPECT_EQ(f.tree.palette().color(QPalette::Text), QColor(0, 0x80, 0));
    EXPECT_EQ(f.store.ReadBool(N("Preview")), false);
    EXPECT_EQ(f.store.ReadInteger(N("Color")), 0x008000);
}

TEST(FormFontTree, ok_storesTheNineValuesAndTheTreesShowThem) {
    DialogFixture f;
    const int result = f.Run([&] {
        // Verdana is chosen with a real click at the centre of its item, after scrolling it into
        // view.
        QListWidget *list = f.FontList();
        QListWidgetItem *item = list->findItems(QStringLiteral("Verdana"), Qt::MatchExactly).first();
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        EXPECT_EQ(f.SelectedFont(), QStringLiteral("Verdana"));
        f.Pick("SCBoxFontColor", "clNavy");
        f.Size()->setText(QStringLiteral("12"));
        // "Курсив и Жирный" is read as bold plus italic, and after OK both the store and the box
        // show the list's own text, "Жирный курсив".
        f.Combo("SCBoxFontStyle")->setEditText(QStringLiteral("Курсив и Жирный"));
        f.Pick("SCBoxFontSelectedColor", "clWhite");
        f.Check("SCheckBoxHotTrack")->setChecked(true);
        f.Pick("SCBoxFontHotTrackColor", "clPurple");
        f.Click("SButtonApply");
    });
    EXPECT_EQ(result, ui::TMSForm::mrOk);

    TTreeFontProperties expected;
    expected.FontName = "Verdana";
    expected.FontColor = 0x800000;
    expected.FontSize = 12;
    expected.FontStyle = core::fsBold | core::fsItalic;
    expected.SelectColor = kLayoutSelect; // not touched: the unnamed layout colour is kept
    expected.SelectedColor = 0xFFFFFF;
    expected.HotTrack = true;
    expected.HotTrackColor = 0x800080;
    expected.Preview = true;
    // An empty default makes every one of the nine values come from what OK wrote.
    EXPECT_EQ(core::ReadTreeFont(f.store, "Text", TTreeFontProperties{}), expected);
    EXPECT_EQ(f.store.ReadString(N("Style")), W("Жирный курсив"));
    EXPECT_EQ(f.Combo("SCBoxFontStyle")->currentText(), QStringLiteral("Жирный курсив"));
    ASSERT_FALSE(f.applied.empty());
    EXPECT_EQ(f.applied.back(), expected);

    // What the tree shows.
    const QFont font = f.tree.font();
    EXPECT_EQ(font.family(), QStringLiteral("Verdana"));
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_FALSE(font.underline());
    // Both colour groups are checked, so the colours hold whether or not the tree has focus.
    // QColor(110, 90, 82) is the layout colour kLayoutSelect.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        EXPECT_EQ(f.tree.palette().color(group, QPalette::Text), QColor(0, 0, 0x80));
        EXPECT_EQ(f.tree.palette().color(group, QPalette::Highlight), QColor(110, 90, 82));
        EXPECT_EQ(f.tree.palette().color(group, QPalette::HighlightedText), QColor(Qt::white));
    }
}

// An unknown face leaves the list with no selection. The preview applied after the colour change
// still carries the face name rather than an empty one, and OK stores it.
TEST(FormFontTree, unknownStoredFontName_leavesTheListUnselectedAndOkKeepsIt) {
    DialogFixture f;
    TTreeFontProperties p = Stored();
    p.FontName = "No Such Face";
    f.StoreAll(p);
    f.Run([&] {
        EXPECT_TRUE(f.FontList()->selectedItems().isEmpty());
        f.Pick("SCBoxFontColor", "clGray"); // a change with the preview on reads the controls
        EXPECT_EQ(f.applied.back().FontName, "No Such Face");
        f.Click("SButtonApply");
    });
    EXPECT_EQ(f.store.ReadString(N("Name")), "No Such Face");
    // The tree asks for that face and gets a close installed one that has Cyrillic letters.
    EXPECT_EQ(f.tree.font().family(), QStringLiteral("No Such Face"));
    // QFontInfo reports the family actually matched, which differs from the requested family
    // stored in the font.
    const QString shown = QFontInfo(f.tree.font()).family();
    EXPECT_TRUE(QFontDatabase::families().contains(shown)) << shown.toStdString();
    EXPECT_TRUE(QFontDatabase::writingSystems(shown).contains(QFontDatabase::Cyrillic)) << shown.toStdString();
}

// With the preview on, Reset applies Defaults at once and sets CloseAction to caReset. Cancel then
// re-applies the stored settings and leaves the store as it was.
TEST(FormFontTree, resetWithPreview_showsTheDefaultsAtOnceAndStoresNothing) {
    DialogFixture f;
    f.StoreAll(Stored());
    const auto before = f.store.Values();
    f.Run([&] {
        f.Click("SButtonReset");
        EXPECT_EQ(f.dialog.CloseAction, ui::TFormFontTree::caReset);
        ASSERT_FALSE(f.applied.empty());
        TTreeFontProperties shown = f.applied.back();
        EXPECT_EQ(shown, f.dialog.Defaults);
        EXPECT_EQ(f.SelectedFont(), QStringLiteral("Arial"));
        EXPECT_EQ(f.Size()->text(), QStringLiteral("10"));
        EXPECT_EQ(f.Combo("SCBoxFontStyle")->currentText(), QStringLiteral("Нормальный"));
        EXPECT_EQ(f.Combo("SCBoxFontSelectColor")->currentIndex(), -1); // the unnamed layout colour
        EXPECT_FALSE(f.Check("SCheckBoxHotTrack")->isChecked());
        EXPECT_EQ(f.tree.font().pointSize(), 10);
        f.Click("SButtonCancel");
    });
    EXPECT_EQ(f.store.Values(), before);
    EXPECT_EQ(f.applied.back(), Stored());
}

// Reset keeps Preview off, so nothing reaches the trees until OK, which stores Defaults with
// Preview still false.
TEST(FormFontTree, resetKeepsThePreviewSetting) {
    DialogFixture f;
    TTreeFontProperties p = Stored();
    p.Preview = false;
    f.StoreAll(p);
    f.Run([&] {
        EXPECT_FALSE(f.Check("SCheckBoxPreview")->isChecked());
        f.Click("SButtonReset");
        EXPECT_TRUE(f.applied.empty()); // the preview is off: the trees wait for OK
        EXPECT_FALSE(f.dialog.Current.Preview);
        f.Click("SButtonApply");
    });
    TTreeFontProperties expected = f.dialog.Defaults;
    expected.Preview = false;
    EXPECT_EQ(core::ReadTreeFont(f.store, "Text", TTreeFontProperties{}), expected);
}

// After Reset, the first close is refused and CloseAction turns back to caRestore. The second
// close is accepted, ends with mrCancel and restores the stored size 14 on the tree.
TEST(FormFontTree, closeBoxAfterReset_isRefusedOnceThenRestoresTheTrees) {
    DialogFixture f;
    f.StoreAll(Stored());
    const int result = f.Run([&] {
        f.Click("SButtonReset");
        EXPECT_FALSE(f.dialog.close());
        EXPECT_TRUE(f.dialog.isVisible());
        EXPECT_EQ(f.dialog.CloseAction, ui::TFormFontTree::caRestore);
        EXPECT_EQ(f.applied.back(), f.dialog.Defaults);
        EXPECT_TRUE(f.dialog.close());
    });
    EXPECT_EQ(result, ui::TMSForm::mrCancel);
    EXPECT_EQ(f.applied.back(), Stored());
    EXPECT_EQ(f.tree.font().pointSize(), 14);
}

// The store is empty, so the close box re-applies the default colour, black (0), and writes
// nothing.
TEST(FormFontTree, closeBoxAfterAPreviewedChange_restoresTheTrees) {
    DialogFixture f;
    f.Run([&] {
        f.Pick("SCBoxFontColor", "clTeal");
        EXPECT_EQ(f.applied.back().FontColor, 0x808000u);
        EXPECT_TRUE(f.dialog.close());
    });
    EXPECT_EQ(f.applied.back().FontColor, 0u);
    EXPECT_TRUE(f.store.Values().empty());
}

// Unlike the close box, Cancel is not refused after Reset.
TEST(FormFontTree, cancelAfterReset_closesAtOnce) {
    DialogFixture f;
    const int result = f.Run([&] {
        f.Click("SButtonReset");
        f.Click("SButtonCancel");
        EXPECT_FALSE(f.dialog.isVisible());
    });
    EXPECT_EQ(result, ui::TMSForm::mrCancel);
}

// In both blocks the dialog still closes with mrOk. With trees that throw, the failing apply stops
// OK before anything is written, so the store stays empty.
TEST(FormFontTree, failures_areSwallowedAndEndTheRestOfOk) {
    {
        SCOPED_TRACE("a store that refuses writes");
        DialogFixture f;
        f.store.SetReadOnly(true);
        const int result = f.Run([&] {
            f.Combo("SCBoxFontStyle")->setEditText(QStringLiteral("курсив"));
            f.Click("SButtonApply");
        });
        EXPECT_EQ(result, ui::TMSForm::mrOk);
        EXPECT_TRUE(f.store.Values().empty());
        // Storing failed, so the style box keeps the text as typed.
        EXPECT_EQ(f.Combo("SCBoxFontStyle")->currentText(), QStringLiteral("курсив"));
    }
    {
        SCOPED_TRACE("trees that fail");
        DialogFixture f;
        f.failTrees = true;
        const int result = f.Run([&] {
            f.Pick("SCBoxFontColor", "clRed");
            f.Click("SButtonApply");
        });
        EXPECT_EQ(result, ui::TMSForm::mrOk);
        EXPECT_TRUE(f.store.Values().empty());
    }
}

// LoadSettings fills the controls without showing the dialog, and before it shows, changes are
// neither previewed nor clamped: 3 stays 3.
TEST(FormFontTree, changesBeforeTheDialogShows_doNothing) {
    DialogFixture f;
    f.dialog.LoadSettings("Text");
    f.Pick("SCBoxFontColor", "clRed");
    f.Size()->setText(QStringLiteral("3"));
    EXPECT_TRUE(f.applied.empty());
    EXPECT_EQ(f.Size()->text(), QStringLiteral("3"));
}

TEST(FormFontTree, showFontTreeText_runsTheDialogForTheTextTarget) {
    TestApp();
    core::TMemorySettingsStore store;
    std::vector<TTreeFontProperties> applied;
    // This timer has no context object, so it finds the dialog through the active modal widget and
    // presses OK.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<ui::TFormFontTree *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Target, "Text");
        dialog->findChild<QPushButton *>(QStringLiteral("SButtonApply"))->click();
    });
    // With an empty store, OK applies once and writes the defaults, including the last layout
    // record's selection colour.
    const int result = ui::ShowFontTreeText(
        store, SampleLayout(), [&](const TTreeFontProperties &p) { applied.push_back(p); }, nullptr);
    EXPECT_EQ(result, ui::TMSForm::mrOk);
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_EQ(store.ReadString(N("Name")), "Arial");
    EXPECT_EQ(store.ReadInteger(N("SelectColor")), static_cast<int>(kLayoutSelect));
}

// 0x0000FF is red in TColor. countRed counts strongly red pixels in a grab of the tree, so red
// shows up only while the entry under the mouse is painted in the track colour.
TEST(ApplyTreeFontTo, hotTracking_paintsTheEntryUnderTheMouseInTheTrackColour) {
    TestApp();
    QTreeWidget tree;
    tree.resize(300, 120);
    auto *item = new QTreeWidgetItem(&tree, {QStringLiteral("Раздел под мышью")});
    TTreeFontProperties p;
    p.FontSize = 14;
    p.HotTrack = true;
    p.HotTrackColor = 0x0000FF; // red
    ui::ApplyTreeFontTo(&tree, p);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));

    auto countRed = [&tree] {
        const QImage image = tree.grab().toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return red;
    };
    // A button an earlier test pressed and never released would make every move a drag.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    // Wherever an earlier test left the mouse, it starts off the entry here.
    QTest::mouseMove(tree.viewport(), QPoint(tree.viewport()->width() - 5, tree.viewport()->height() - 5));
    // Repaints after a mouse move may lag, so each check waits up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return countRed() == 0; }, 2000));
    const QPoint over = tree.visualItemRect(item).center();
    QTest::mouseMove(tree.viewport(), over);
    EXPECT_TRUE(QTest::qWaitFor([&] { return countRed() > 0; }, 2000));

    p.HotTrack = false;
    ui::ApplyTreeFontTo(&tree, p);
    // Applying again with HotTrack off leaves no red, even though the mouse is still over the
    // entry.
    EXPECT_EQ(countRed(), 0);
}

TEST(ApplyTreeFontTo, styleAndSize_becomeTheTreesFont) {
    TestApp();
    struct Case {
        const char *name;
        core::TFontStyles style;
        int size;
        bool bold, italic, underline, strike;
        int shownSize;
    };
    // A size below 1 leaves the tree's own 13 points in place, while the style bits still apply.
    const Case cases[] = {
        {"normal", 0, 9, false, false, false, false, 9},
        {"bold italic", core::fsBold | core::fsItalic, 11, true, true, false, false, 11},
        {"underline and strike-out", core::fsUnderline | core::fsStrikeOut, 16, false, false, true, true, 16},
        {"a size below 1 keeps the tree's size", core::fsBold, 0, true, false, false, false, 13},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidget tree;
        QFont start = tree.font();
        start.setPointSize(13);
        tree.setFont(start);
        TTreeFontProperties p;
        p.FontName = "DejaVu Serif";
        p.FontStyle = c.style;
        p.FontSize = c.size;
        ui::ApplyTreeFontTo(&tree, p);
        const QFont f = tree.font();
        EXPECT_EQ(f.family(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(f.pointSize(), c.shownSize);
        EXPECT_EQ(f.bold(), c.bold);
        EXPECT_EQ(f.italic(), c.italic);
        EXPECT_EQ(f.underline(), c.underline);
        EXPECT_EQ(f.strikeOut(), c.strike);
    }
}

} // namespace

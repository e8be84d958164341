/*
 * Builds the tree font dialog and keeps three sets of tree font properties: Defaults from the
 * layout, Current as edited, and Saved as the dialog opened. ShowDialog loads Defaults and
 * Current, fills the controls from Current and runs modally. Each control signal goes to
 * ControlChange, which, while Current.Preview is set, reads the controls back into Current and
 * passes it to ApplyToTrees. OK reads, applies and writes to the settings store; Cancel and a
 * plain close show Saved on the trees again. m_suppress mutes the control signals while the code
 * itself sets controls, and CloseAction tells closeEvent how the window is being closed.
 */
#include "ui/tree/form_font_tree.h"

#include "core/commands/commands.h"
#include "core/text/codepage.h"

#include "platform/qt_color.h"
#include "platform/qt_text.h"

#include "ui/tree/tree_font_apply.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <exception>
#include <typeinfo>

namespace ui {
namespace {

// An 18 by 11 icon filled with the colour and edged with a grey one-pixel frame; drawRect takes
// width-1 and height-1 so the frame stays inside the pixmap.
QIcon Swatch(const QColor &color) {
    QPixmap pixmap(18, 11);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

// Sorted as the stored list is: letter case and hyphens do not count, so "IPAPhon" comes before
// "Ipa-samd ...", and "@" names come first.
QString SortKey(const QString &name) {
    QString key = name.toLower();
    key.remove(QLatin1Char('-'));
    key.remove(QLatin1Char('\''));
    return key;
}

bool FontNameLess(const QString &a, const QString &b) {
    const int c = SortKey(a).compare(SortKey(b));
    // Names equal in their keys, such as "Arial" and "arial", fall back to a plain comparison, so
    // their order does not depend on where they started.
    return c != 0 ? c < 0 : a < b;
}

// The stored names and every installed face whose name the settings can hold (Windows-1251).
QStringList OfferedFontNames() {
    // lower holds each name taken so far in lower case, so an installed family is skipped when the
    // stored list or an earlier family already has it in any case.
    QStringList names = TFormFontTree::StoredFontNames();
    QStringList lower;
    for (const QString &n : names)
        lower << n.toLower();
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family) || lower.contains(family.toLower()))
            continue;
        // toStdString gives UTF-8; a family with a character that Windows-1251 cannot hold is left
        // out, since the chosen name is stored in that code page.
        if (!core::Utf8ToCp1251Strict(family.toStdString()))
            continue;
        names << family;
        lower << family.toLower();
    }
    // The merged list is sorted once more, so installed faces fall in among the stored names.
    std::sort(names.begin(), names.end(), FontNameLess);
    return names;
}

// Each name of the font list in its own face.
class TFontNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        QFont font = option->font;
        // Each row is drawn in the face it names; the sans-serif hint picks the fallback when that
        // family is missing, and the metrics are renewed so the row is sized for the face drawn.
        font.setFamilies({option->text});
        font.setStyleHint(QFont::SansSerif);
        option->font = font;
        option->fontMetrics = QFontMetrics(font);
    }
};

// The twenty colour names with a swatch. A colour without a name (a layout colour given as RGB)
// selects no item and shows its swatch and numbers instead.
class TColorComboBox : public QComboBox {
public:
    explicit TColorComboBox(QWidget *parent) : QComboBox(parent) {
        setIconSize(QSize(18, 11));
        for (const auto &c : core::kColorNames)
            addItem(Swatch(platform::FromWindowsColor(c.Value)),
                    QString::fromLatin1(c.Name.data(), static_cast<qsizetype>(c.Name.size())));
        // A new box shows clBlack until ShowColor sets it.
        setCurrentIndex(findText(QStringLiteral("clBlack")));
    }

    void ShowColor(core::TColor color) {
        const std::string_view name = core::NameOfColor(color);
        if (!name.empty()) {
            // A named colour clears the remembered RGB, so paintEvent draws the item as usual.
            m_unnamed = QColor();
            setCurrentIndex(findText(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))));
        } else {
            m_unnamed = platform::FromWindowsColor(color);
            setCurrentIndex(-1);
        }
        // update() is needed because setCurrentIndex(-1) on a box already at -1 changes nothing
        // and would not repaint a new RGB colour.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // Only with no current item and a remembered colour does the painting differ: the swatch
        // and "r, g, b", e.g. "128, 0, 255", take the place of the item's icon and text.
        if (currentIndex() < 0 && m_unnamed.isValid()) {
            option.currentIcon = Swatch(m_unnamed);
            option.currentText =
                QStringLiteral("%1, %2, %3").arg(m_unnamed.red()).arg(m_unnamed.green()).arg(m_unnamed.blue());
        }
        // The frame and arrow, then the label, drawn as a plain combo box draws them, but from the
        // changed option.
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

private:
    QColor m_unnamed;
};

void ReadColor(const QComboBox *box, core::TColor &color) {
    // color is changed only when the box's text names a colour; otherwise the value held, such as
    // an RGB colour shown without an item, stays.
    if (const auto c = core::ColorOfName(box->currentText().toStdString()))
        color = *c;
}

QLabel *AddLabel(const QString &text, QWidget *buddy, QWidget *parent, int left, int top, int width) {
    auto *label = new QLabel(text, parent);
    // Labels are one row of 18 pixels; the buddy links each to its control.
    label->setGeometry(left, top, width, 18);
    label->setBuddy(buddy);
    return label;
}

} // namespace

const QStringList &TFormFontTree::StoredFontNames() {
    // Built once on the first call; OfferedFontNames merges it with the installed faces.
    static const QStringList names = {QStringLiteral("@Arial Unicode MS"),
                                      QStringLiteral("@Batang"),
                                      QStringLiteral("@MS Mincho"),
                                      QStringLiteral("@SimSun"),
                                      QStringLiteral("Arial"),
                                      QStringLiteral("Arial Baltic"),
                                      QStringLiteral("Arial Black"),
                                      QStringLiteral("Arial CE"),
                                      QStringLiteral("Arial CYR"),
                                      QStringLiteral("Arial Greek"),
                                      QStringLiteral("Arial Narrow"),
                                      QStringLiteral("Arial TUR"),
                                      QStringLiteral("Arial Unicode MS"),
                                      QStringLiteral("Batang"),
                                      QStringLiteral("Book Antiqua"),
                                      QStringLiteral("Bookman Old Style"),
                                      QStringLiteral("Century"),
                                      QStringLiteral("Century Gothic"),
                                      QStringLiteral("Comic Sans MS"),
                                      QStringLiteral("Courier"),
                                      QStringLiteral("Courier New"),
                                      QStringLiteral("Courier New Baltic"),
                                      QStringLiteral("Courier New CE"),
                                      QStringLiteral("Courier New CYR"),
                                      QStringLiteral("Courier New Greek"),
                                      QStringLiteral("Courier New TUR"),
                                      QStringLiteral("Estrangelo Edessa"),
                                      QStringLiteral("Fixedsys"),
                                      QStringLiteral("Garamond"),
                                      QStringLiteral("Georgia"),
                                      QStringLiteral("Haettenschweiler"),
                                      QStringLiteral("Impact"),
                                      QStringLiteral("IPAPhon"),
                                      QStringLiteral("Ipa-samd Uclphon1 SILDoulosL"),
                                      QStringLiteral("Latha"),
                                      QStringLiteral("Lucida Console"),
                                      QStringLiteral("Lucida Sans Unicode"),
                                      QStringLiteral("Mangal"),
                                      QStringLiteral("Map Symbols"),
                                      QStringLiteral("Marlett"),
                                      QStringLiteral("Microsoft Sans Serif"),
                                      QStringLiteral("Modern"),
                                      QStringLiteral("Monotype Corsiva"),
                                      QStringLiteral("Monotype Sorts"),
                                      QStringLiteral("MS Mincho"),
                                      QStringLiteral("MS Outlook"),
                                      QStringLiteral("MS Sans Serif"),
                                      QStringLiteral("MS Serif"),
                                      QStringLiteral("MT Extra"),
                                      QStringLiteral("Palatino Linotype"),
                                      QStringLiteral("Roman"),
                                      QStringLiteral("Script"),
                                      QStringLiteral("SimSun"),
                                      QStringLiteral("Small Fonts"),
                                      QStringLiteral("Sylfaen"),
                                      QStringLiteral("Symbol"),
                                      QStringLiteral("System"),
                                      QStringLiteral("Tahoma"),
                                      QStringLiteral("Terminal"),
                                      QStringLiteral("Times New Roman"),
                                      QStringLiteral("Times New Roman Baltic"),
                                      QStringLiteral("Times New Roman CE"),
                                      QStringLiteral("Times New Roman CYR"),
                                      QStringLiteral("Times New Roman Greek"),
                                      QStringLiteral("Times New Roman TUR"),
                                      QStringLiteral("Trebuchet MS"),
                                      QStringLiteral("Verdana"),
                                      QStringLiteral("Webdings"),
                                      QStringLiteral("Wingdings"),
                                      QStringLiteral("Wingdings 2"),
                                      QStringLiteral("Wingdings 3"),
                                      QStringLiteral("WST_Czec"),
                                      QStringLiteral("WST_Engl"),
                                      QStringLiteral("WST_Fren"),
                                      QStringLiteral("WST_Germ"),
                                      QStringLiteral("WST_Ital"),
                                      QStringLiteral("WST_Span"),
                                      QStringLiteral("WST_Swed")};
    return names;
}

TFormFontTree::TFormFontTree(core::TSettingsStore &settings, const core::TDynamicDataArray &layout, QWidget *parent)
    : TMSForm(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_settings(settings), m_layout(layout) {
    setObjectName(QStringLiteral("FormFontTree"));
    setWindowTitle(QStringLiteral("Шрифт"));
    setFixedSize(355, 412);

    // Until ShowDialog runs, the dialog holds the text target with the layout's defaults in all
    // three sets, so each field has a value from the start.
    Target = std::string(core::kTreeFontTargetText);
    Defaults = core::TreeFontDefaults(Target, m_layout);
    Current = Saved = Defaults;

    auto *page = new QFrame(this);
    page->setObjectName(QStringLiteral("FontTreePage"));
    // The page fills the top 355 pixels, and the button strip at 355 takes the other 57 of the
    // fixed height of 412.
    page->setGeometry(0, 0, 355, 355);
    page->setFrameShape(QFrame::StyledPanel);
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Base);

    // Left: the font list; right: colour, size and style of the font; below: the entry colours.
    constexpr int kLeft = 14, kRight = 198, kColumn = 143, kRow = 24;

    m_fontList = new QListWidget(page);
    m_fontList->setObjectName(QStringLiteral("SListBoxFont"));
    m_fontList->setGeometry(kLeft, 30, 172, 176);
    m_fontList->setUniformItemSizes(true);
    m_fontList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fontList->setItemDelegate(new TFontNameDelegate(m_fontList));
    m_fontList->addItems(OfferedFontNames());
    AddLabel(QStringLiteral("Название шрифта:"), m_fontList, page, kLeft, 10, 172);

    auto *fontColor = new TColorComboBox(page);
    m_fontColor = fontColor;
    m_fontColor->setObjectName(QStringLiteral("SCBoxFontColor"));
    m_fontColor->setGeometry(kRight, 30, kColumn, kRow);
    AddLabel(QStringLiteral("Цвет шрифта:"), m_fontColor, page, kRight, 10, kColumn);

    m_size = new TMSeSkinEdit(page);
    m_size->setObjectName(QStringLiteral("SEditFontSize"));
    m_size->setMaxLength(2);
    m_size->setGeometry(kRight, 82, 44, kRow);
    m_spin = new TMSeSkinSpinButton(page);
    m_spin->setObjectName(QStringLiteral("SSpinButtonFontSize"));
    m_spin->SetRange(0, 32);
    m_spin->setGeometry(kRight + 46, 82, 18, kRow);
    AddLabel(QStringLiteral("Размер шрифта:"), m_size, page, kRight, 62, kColumn);

    m_style = new QComboBox(page);
    m_style->setObjectName(QStringLiteral("SCBoxFontStyle"));
    m_style->setEditable(true);
    m_style->setInsertPolicy(QComboBox::NoInsert);
    m_style->setMaxVisibleItems(6);
    for (const std::string &name : core::FontStyleNames())
        m_style->addItem(platform::FromCp1251(name));
    m_style->setGeometry(kRight, 134, kColumn, kRow);
    AddLabel(QStringLiteral("Стиль шрифта:"), m_style, page, kRight, 114, kColumn);

    m_hotTrack = new QCheckBox(QStringLiteral("Наведение"), page);
    m_hotTrack->setObjectName(QStringLiteral("SCheckBoxHotTrack"));
    m_hotTrack->setGeometry(kRight, 184, kColumn, 22);

    auto *line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The rule spans the page less the left margin on both sides: 355 - 2 * 14 = 327 pixels.
    line->setGeometry(kLeft, 218, 355 - 2 * kLeft, 2);

    auto colorRow = [&](const QString &name, const QString &label, int top) {
        auto *box = new TColorComboBox(page);
        box->setObjectName(name);
        box->setGeometry(kRight, top, kColumn, kRow);
        // Labels of the colour rows sit on the left, 3 pixels lower to line up with the box's
        // text, and end 4 pixels short of the box: 198 - 14 - 4 = 180 pixels wide.
        AddLabel(label, box, page, kLeft, top + 3, kRight - kLeft - 4);
        return box;
    };
    m_selectColor = colorRow(QStringLiteral("SCBoxFontSelectColor"), QStringLiteral("Цвет выделения:"), 232);
    m_selectedColor =
        colorRow(QStringLiteral("SCBoxFontSelectedColor"), QStringLiteral("Цвет выделенного шрифта:"), 264);
    m_hotTrackColor = colorRow(QStringLiteral("SCBoxFontHotTrackColor"), QStringLiteral("Цвет наведения:"), 296);

    m_preview = new QCheckBox(QStringLiteral("Предварительный просмотр"), page);
    m_preview->setObjectName(QStringLiteral("SCheckBoxPreview"));
    m_preview->setGeometry(kLeft, 326, 300, 22);

    auto *bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("FontTreeBottom"));
    bottom->setGeometry(0, 355, 355, 57);
    m_ok = new QPushButton(QStringLiteral("OK"), bottom);
    m_ok->setObjectName(QStringLiteral("SButtonApply"));
    m_ok->setGeometry(27, 16, 100, 25);
    m_reset = new QPushButton(QStringLiteral("Восстановить"), bottom);
    m_reset->setObjectName(QStringLiteral("SButtonReset"));
    m_reset->setGeometry(135, 16, 100, 25);
    m_cancel = new QPushButton(QStringLiteral("Отмена"), bottom);
    m_cancel->setObjectName(QStringLiteral("SButtonCancel"));
    m_cancel->setGeometry(243, 16, 100, 25);
    // No button takes Enter as an auto-default when focused; OK alone is the default, and the
    // shortcuts below decide what Enter does.
    for (QPushButton *b : {m_ok, m_reset, m_cancel})
        b->setAutoDefault(false);
    m_ok->setDefault(true);

    // A plain window has no default and cancel buttons of its own; the editable style box would
    // swallow Enter and Esc before a key handler of the window saw them.
    // Enter on a focused button presses that button; anywhere else it is OK.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this] {
            // A button with the focus is clicked, so Enter on "Отмена" or "Восстановить" does not
            // apply.
            if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
                button->click();
            else
                SButtonApplyClick();
        });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &TFormFontTree::SButtonCancelClick);

    connect(m_ok, &QPushButton::clicked, this, &TFormFontTree::SButtonApplyClick);
    connect(m_reset, &QPushButton::clicked, this, &TFormFontTree::SButtonResetClick);
    connect(m_cancel, &QPushButton::clicked, this, &TFormFontTree::SButtonCancelClick);
    connect(m_preview, &QCheckBox::clicked, this, &TFormFontTree::PreviewClick);
    // Selection, not the current row: a list that gets the focus without a selection moves its
    // current row to the first name, which must not count as a choice.
    connect(m_fontList, &QListWidget::itemSelectionChanged, this, &TFormFontTree::ControlChange);
    for (QComboBox *box : {m_fontColor, m_selectColor, m_selectedColor, m_hotTrackColor})
        connect(box, &QComboBox::currentIndexChanged, this, &TFormFontTree::ControlChange);
    connect(m_style, &QComboBox::editTextChanged, this, &TFormFontTree::ControlChange);
    // Typing is not held to the range key by key ("12" would start as 1, become 6 and end as 62):
    // the size is fixed up when it is committed (Enter, the focus leaving, OK, the spin).
    connect(m_size, &QLineEdit::textChanged, this, &TFormFontTree::ControlChange);
    connect(m_size, &QLineEdit::editingFinished, this, &TFormFontTree::CommitSize);
    connect(m_spin, &TMSeSkinSpinButton::PositionChanged, this, [this](int position) {
        // Ignored while the dialog sets the spin itself (SyncSpin) or is hidden.
        if (m_suppress || !isVisible())
            return;
        // The text is set under m_suppress, so textChanged does not preview an uncommitted size;
        // CommitSize then fixes it and previews once.
        m_suppress = true;
        m_size->setText(QString::number(position));
        m_suppress = false;
        CommitSize();
    });

    // The longest label and a colour name must share one row of this fixed width. Set on every
    // control: under an application style sheet a window's font does not reach its children.
    QFont small = font();
    small.setPointSize(9);
    setFont(small);
    for (QWidget *w : findChildren<QWidget *>())
        w->setFont(small);

    // Tab goes down the font list, through the right column, the lower colour rows and the preview
    // box, then the three buttons.
    setTabOrder(m_fontList, m_fontColor);
    setTabOrder(m_fontColor, m_size);
    setTabOrder(m_size, m_style);
    setTabOrder(m_style, m_hotTrack);
    setTabOrder(m_hotTrack, m_selectColor);
    setTabOrder(m_selectColor, m_selectedColor);
    setTabOrder(m_selectedColor, m_hotTrackColor);
    setTabOrder(m_hotTrackColor, m_preview);
    setTabOrder(m_preview, m_ok);
    setTabOrder(m_ok, m_reset);
    setTabOrder(m_reset, m_cancel);
}

void TFormFontTree::LoadSettings(const std::string &target) {
    Target = target;
    // Defaults is passed to ReadTreeFont, so it must be rebuilt for the new target before Current
    // is read.
    Defaults = core::TreeFontDefaults(Target, m_layout);
    Current = core::ReadTreeFont(m_settings, Target, Defaults);
}

int TFormFontTree::ShowDialog(const std::string &target) {
    LoadSettings(target);
    // Saved takes the settings just read, except for the preview flag, which keeps the value Saved
    // had before: Defaults' on a first showing.
    const bool savedPreview = Saved.Preview;
    Saved = Current;
    Saved.Preview = savedPreview;
    FillControls();
    m_suppress = true;
    m_preview->setChecked(Current.Preview);
    m_suppress = false;
    // Centred on the primary screen; with no screen the window keeps its position.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
    m_fontList->setFocus();
    // A close not made through OK puts Saved back on the trees.
    CloseAction = caRestore;
    return ShowModal();
}

void TFormFontTree::FillControls() {
    // The setters below emit the change signals; m_suppress keeps ControlChange from previewing
    // half-filled controls.
    m_suppress = true;
    const QString name = platform::FromCp1251(Current.FontName);
    const auto found = m_fontList->findItems(name, Qt::MatchFixedString); // without regard to case
    // A name missing from the list leaves the list's selection as it was.
    if (!found.isEmpty()) {
        m_fontList->setCurrentItem(found.first());
        m_fontList->scrollToItem(found.first(), QAbstractItemView::PositionAtCenter);
    }
    static_cast<TColorComboBox *>(m_fontColor)->ShowColor(Current.FontColor);
    static_cast<TColorComboBox *>(m_selectColor)->ShowColor(Current.SelectColor);
    static_cast<TColorComboBox *>(m_selectedColor)->ShowColor(Current.SelectedColor);
    static_cast<TColorComboBox *>(m_hotTrackColor)->ShowColor(Current.HotTrackColor);
    m_size->setText(QString::number(Current.FontSize));
    m_style->setEditText(platform::FromCp1251(core::TextOfStyle(Current.FontStyle)));
    m_hotTrack->setChecked(Current.HotTrack);
    m_suppress = false;
    // SyncSpin runs after m_suppress is cleared but sets its own guard, so the spin follows the
    // size text without a preview.
    SyncSpin();
}

void TFormFontTree::SyncSpin() {
    bool ok = false;
    const int size = m_size->text().toInt(&ok);
    // A text that is no number leaves the spin where it was.
    if (!ok)
        return;
    // The caller's m_suppress is kept and put back, so a call from FillControls or ControlChange
    // leaves the guard as it found it.
    const bool suppress = m_suppress;
    m_suppress = true;
    m_spin->SetPosition(size);
    m_suppress = suppress;
}

void TFormFontTree::ReadControls() {
    // With no selection the font name stays as it was, since the current row alone is no choice.
    if (const auto selected = m_fontList->selectedItems(); !selected.isEmpty())
        Current.FontName = platform::ToCp1251(selected.first()->text());
    ReadColor(m_fontColor, Current.FontColor);
    // A size still being typed counts only once it is one the field takes.
    const std::string size = m_size->text().toStdString();
    bool ok = false;
    const int n = m_size->text().trimmed().toInt(&ok);
    // Only a size already in the form FixSizeText would give counts, e.g. "12" when 12 is in
    // range; a text that fixing would change leaves Current.FontSize as it was.
    if (ok && core::TreeFontSizeText(size, Defaults.FontSize) == size)
        Current.FontSize = n;
    // The style is whatever StyleOfText makes of the edit text, typed or chosen.
    Current.FontStyle = core::StyleOfText(platform::ToCp1251(m_style->currentText()));
    ReadColor(m_selectColor, Current.SelectColor);
    ReadColor(m_selectedColor, Current.SelectedColor);
    Current.HotTrack = m_hotTrack->isChecked();
    ReadColor(m_hotTrackColor, Current.HotTrackColor);
}

void TFormFontTree::ControlChange() {
    // Nothing happens while the dialog sets its own controls or before it is shown, as in the
    // constructor and FillControls.
    if (m_suppress || !isVisible())
        return;
    SyncSpin();
    // Without the preview the edits stay in the controls until OK reads them.
    if (Current.Preview)
        Apply(false);
}

void TFormFontTree::FixSizeText() {
    const QString text = m_size->text();
    const QString fixed = QString::fromStdString(core::TreeFontSizeText(text.toStdString(), Defaults.FontSize));
    // The fixed text, the default size for one that is no number, replaces the field's text only
    // when it differs, and under m_suppress, so textChanged starts no preview.
    if (fixed != text) {
        const bool suppress = m_suppress;
        m_suppress = true;
        m_size->setText(fixed);
        m_suppress = suppress;
    }
}

void TFormFontTree::CommitSize() {
    if (m_suppress || !isVisible())
        return;
    // Fixed first, then previewed, so the trees get the size as the field now shows it.
    FixSizeText();
    ControlChange();
}

void TFormFontTree::PreviewClick() {
    // Ticking previews the present edits at once; unticking calls ControlChange, which then does
    // nothing.
    Current.Preview = m_preview->isChecked();
    ControlChange();
}

void TFormFontTree::Apply(bool byButton) {
    // Current is read from the controls before it is passed on, so the trees see the edits as they
    // stand.
    ReadControls();
    // An error of the trees or of the store ends the rest of OK; the dialog goes on as if they had
    // taken the settings.
    try {
        if (ApplyToTrees)
            ApplyToTrees(Current);
        // A preview stops here; only OK writes to the settings.
        if (!byButton)
            return;
        // When the write fails, the style text is left as typed.
        if (!core::WriteTreeFont(m_settings, Target, Current))
            return;
        const QString style = platform::FromCp1251(core::TextOfStyle(Current.FontStyle));
        // After a store the style box shows the text TextOfStyle gives for the style taken, in
        // place of a different typed spelling; it is set under m_suppress, so no preview follows.
        if (m_style->currentText() != style) {
            m_suppress = true;
            m_style->setEditText(style);
            m_suppress = false;
        }
    } catch (const std::exception &) {
        // The guard is cleared here, as a throw while the style text is being set would leave it
        // set and mute every control.
        m_suppress = false;
    }
}

void TFormFontTree::ShowOnTrees(const core::TTreeFontProperties &p) {
    try {
        // Passes p to the trees when a callback is set; a std::exception from it is swallowed, so
        // Cancel and closing still finish.
        if (ApplyToTrees)
            ApplyToTrees(p);
    } catch (const std::exception &) {
        // As above: the trees keep what they showed.
    }
}

void TFormFontTree::SButtonApplyClick() {
    // A size typed but not yet committed is fixed first, so ReadControls takes it as fixed.
    FixSizeText();
    SyncSpin();
    Apply(true);
    // caApplied holds only while CloseModal runs, so a close event it leads to leaves the applied
    // settings on the trees; afterwards it is caRestore again.
    CloseAction = caApplied;
    CloseModal(mrOk);
    CloseAction = caRestore;
}

void TFormFontTree::SButtonResetClick() {
    const bool preview = Current.Preview;
    // The defaults keep the preview box's state; they go to the trees only when previewing, and to
    // the settings only with OK.
    Current = Defaults;
    Current.Preview = preview;
    FillControls();
    // FillControls mutes the signals, so the preview is asked for here.
    ControlChange();
    // caReset makes closeEvent refuse the next close, once.
    CloseAction = caReset;
}

void TFormFontTree::SButtonCancelClick() {
    // The trees get Saved back whether or not a preview changed them.
    ShowOnTrees(Saved);
    CloseAction = caRestore;
    CloseModal(mrCancel);
}

void TFormFontTree::closeEvent(QCloseEvent *event) {
    // CloseAction is read and put back to caRestore first, so a refused close does not refuse the
    // next one as well.
    const int action = CloseAction;
    CloseAction = caRestore;
    if (action == caReset) {
        event->ignore();
        return;
    }
    // caRestore (the title-bar button, Esc or Cancel) shows Saved again; caApplied leaves the
    // trees as OK set them.
    if (action == caRestore)
        ShowOnTrees(Saved);
    TMSForm::closeEvent(event);
}

int ShowFontTreeText(core::TSettingsStore &settings, const core::TDynamicDataArray &layout,
                     std::function<void(const core::TTreeFontProperties &)> applyToTrees, QWidget *parent) {
    // The dialog lives on the stack and is freed when the modal run returns.
    TFormFontTree dialog(settings, layout, parent);
    dialog.ApplyToTrees = std::move(applyToTrees);
    return dialog.ShowDialog(std::string(core::kTreeFontTargetText));
}

} // namespace ui

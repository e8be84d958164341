/*
 * The search window: a Qt front end that lays out the query edit, the scope and option boxes, a
 * result list and a roll-up panel, and passes every user action to core::TSearchWindowModel. The
 * model talks back through THost. THost reads and writes the query, refreshes the controls, resets
 * the list model, drives the progress bar through TBar, and reaches the active text through
 * TViewerTarget and the hooks. Control state flows one way: ApplyControls copies the model's
 * Controls() into the widgets with signals blocked, and clicks call the model's setters. Hints for
 * hit lines arrive from TTextHints later and show as tool tips. The place on screen is read from
 * the settings in the constructor and written back in the destructor.
 */
#include "ui/search/form_search.h"

#include "core/annotations/search_marks.h"
#include "core/search/word_split.h"

#include "platform/html_document.h"
#include "platform/html_viewer.h"
#include "platform/message_sink.h"
#include "platform/qt_color.h"
#include "platform/qt_text.h"

#include "ui/controls/ui_texts.h"
#include "ui/search/result_list_model.h"
#include "ui/search/roll_panel.h"
#include "ui/search/text_hints.h"
#include "ui/text/busy_cursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <chrono>

namespace ui {

using platform::FromCp1251;
using platform::ToCp1251;

namespace {

// The left column and what stands in it.
constexpr int kColumnWidth = 320;
// The edit is 20 px narrower than the column, so centring it gives a left edge of (320 - 300) / 2
// = 10.
constexpr int kEditWidth = 300;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 25;
constexpr int kSearchButtonLeft = 85;
constexpr int kListWidth = 200;
constexpr int kRightGap = 5;
constexpr int kMorePanelHeight = 120;
constexpr int kOptionsWidth = 190;
// Interval of the timer that keeps telling the model, while the window is visible, whether an
// active viewer exists.
constexpr int kShowTimerMs = 2000;
constexpr int kPanelLeft = 2;

// Milliseconds of a monotonic clock, used as the model's idle clock; changes to the wall clock
// cannot move it backwards.
int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// The search window's progress bar as the engines drive it.
class TFormSearch::TBar : public core::TProgressSink {
public:
    explicit TBar(QProgressBar *bar) : m_bar(bar) {}
    // Negative maxima become 0.
    void SetMaximum(int maximum) override { m_bar->setMaximum(std::max(0, maximum)); }
    // Positions are held within 0 and the maximum: with a maximum of 100, -5 shows as 0 and 150 as
    // 100.
    void SetPosition(int position) override { m_bar->setValue(std::clamp(position, 0, m_bar->maximum())); }
    void SetVisible(bool visible) override { m_bar->setVisible(visible); }

private:
    QProgressBar *m_bar;
};

// The active text: its viewer, and its annotation editor through the hooks.
class TFormSearch::TViewerTarget : public core::TFindTarget {
public:
    // The hooks and the options are held by reference and belong to the form, which outlives this
    // target.
    TViewerTarget(platform::THtmlViewer *viewer, const TSearchHooks &hooks, const core::TGeneralOptions &options)
        : m_viewer(viewer), m_hooks(hooks), m_options(options) {}
    // THost::ActiveText rebinds the viewer before each use, because the active text can change
    // between calls.
    void SetViewer(platform::THtmlViewer *viewer) { m_viewer = viewer; }

    // These forward straight to the current viewer, so one must be bound before any of them is
    // called.
    int Caret() const override { return m_viewer->CaretPos(); }
    void SetCaret(int position) override { m_viewer->SetCaretPos(position); }
    void SetSelStart(int position) override { m_viewer->SetSelStart(position); }
    void SetSelLength(int length) override { m_viewer->SetSelLength(length); }
    bool Find(const std::string &what, bool wholeWord, bool matchCase) override {
        return m_viewer->Find(what, wholeWord, matchCase);
    }
    bool FindForms(const std::string &what) override { return m_viewer->FindForms(what); }
    // When nothing was found, the current-hit mark is cleared. Otherwise the viewer's selection is
    // painted in the text and back colours taken from the find settings of the general options.
    void ShowCurrentHit(bool found) override {
        if (!found) {
            m_viewer->ClearCurrentHit();
            return;
        }
        const core::TMark current = core::CurrentHitMark({m_options.FindTextSelection, m_options.FindBackSelection});
        m_viewer->SetCurrentHit(m_viewer->SelStart(), m_viewer->SelLength(),
                                platform::FromWindowsColor(current.TextColor),
                                platform::FromWindowsColor(current.BackColor));
    }
    void FollowScrollBar() override { m_viewer->viewport()->update(); }

    // With a hook the hook answers; without one the local flag does.
    bool StopMarking() const override { return m_hooks.StopMarking ? m_hooks.StopMarking() : m_stop; }
    // The local copy is written even when a hook exists, so the fallback stays in step with what
    // was last set.
    void SetStopMarking(bool stop) override {
        if (m_hooks.SetStopMarking)
            m_hooks.SetStopMarking(stop);
        m_stop = stop;
    }
    bool HitsShown() const override { return m_hooks.HitsShown ? m_hooks.HitsShown() : m_shown; }
    void SetHitsShown(bool shown) override {
        if (m_hooks.SetHitsShown)
            m_hooks.SetHitsShown(shown);
        m_shown = shown;
    }
    // Without a ClearMarks hook nothing in the viewer is cleared. The result only tells whether
    // hits were marked as shown before.
    bool ClearHighlights() override {
        if (m_hooks.ClearMarks)
            return m_hooks.ClearMarks();
        const bool had = m_shown;
        m_shown = false;
        return had;
    }
    void HighlightHits(const std::vector<std::string> &words, bool matchCase, bool wholeWord) override {
        if (m_hooks.MarkHits)
            m_hooks.MarkHits(words, matchCase, wholeWord);
        m_shown = true;
    }
    // Without a MarkForms hook, word forms are marked as plain hits, case-blind and as whole
    // words.
    void HighlightForms(const std::vector<std::string> &words) override {
        if (m_hooks.MarkForms)
            m_hooks.MarkForms(words);
        else if (m_hooks.MarkHits)
            m_hooks.MarkHits(words, false, true);
        m_shown = true;
    }

private:
    platform::THtmlViewer *m_viewer;
    const TSearchHooks &m_hooks;
    const core::TGeneralOptions &m_options;
    bool m_stop = false;
    bool m_shown = false;
};

// The window as the model sees it.
class TFormSearch::THost : public core::TSearchWindowHost {
public:
    // The target starts with no viewer, and ActiveText binds one. Messages are shown with the form
    // as their parent.
    explicit THost(TFormSearch &form)
        : m_form(form), m_messages(&form), m_target(nullptr, form.m_hooks, form.m_collection.Options) {}

    // The query crosses to the model as Windows-1251 bytes, in both directions.
    std::string QueryText() const override { return ToCp1251(m_form.QueryEdit->text()); }
    void SetQueryText(const std::string &text) override {
        // Blocking the signals keeps a query set by the model from coming back to it through
        // textChanged as an edit.
        const QSignalBlocker block(m_form.QueryEdit);
        m_form.QueryEdit->setText(FromCp1251(text));
    }
    void ProcessEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    void SetBusyCursor(bool busy) override { ui::SetBusyCursor(busy); }
    // The model's refresh requests: the controls are copied again, or the list model is reset.
    void ControlsChanged() override { m_form.ApplyControls(); }
    void LinesChanged() override { m_form.m_list->Reset(); }
    // Null until the form's constructor creates Bar, which it does after BuildControls.
    core::TProgressSink *Progress() override { return Bar.get(); }
    core::TMessageSink &Messages() override { return m_messages; }
    // Returns null when the ActiveViewer hook is missing or returns no viewer. Otherwise it
    // returns the one shared target, rebound to the current viewer, so every pointer returned is
    // the same object.
    core::TFindTarget *ActiveText() override {
        platform::THtmlViewer *viewer = m_form.m_hooks.ActiveViewer ? m_form.m_hooks.ActiveViewer() : nullptr;
        if (!viewer)
            return nullptr;
        m_target.SetViewer(viewer);
        return &m_target;
    }
    const core::TContentsEntries *CurrentContents() override {
        return m_form.m_hooks.CurrentContents ? m_form.m_hooks.CurrentContents() : nullptr;
    }
    // The hook takes the path first and the caption second, the reverse of this method's order.
    void OpenText(const std::string &caption, const std::string &textPath) override {
        if (m_form.m_hooks.OpenText)
            m_form.m_hooks.OpenText(textPath, caption);
    }
    void EnsureTreeWindow() override {
        if (m_form.m_hooks.EnsureTreeWindow)
            m_form.m_hooks.EnsureTreeWindow();
    }
    void SelectByIndex(int entryIndex) override {
        if (m_form.m_hooks.SelectByIndex)
            m_form.m_hooks.SelectByIndex(entryIndex);
    }
    // Loads the page into a temporary document bound to the collection. A failed load gives
    // nothing; a successful one gives the displayed text and the title.
    std::optional<core::TDisplayedPage> ViewerPage(const std::string &path) override {
        platform::THtmlDocument doc(&m_form.m_collection);
        if (!doc.LoadFile(path))
            return std::nullopt;
        core::TDisplayedPage page;
        page.Text = doc.DisplayedText();
        page.Title = doc.Title();
        return page;
    }

    std::unique_ptr<TBar> Bar;

private:
    TFormSearch &m_form;
    platform::TQtMessageSink m_messages;
    TViewerTarget m_target;
};

// The order of steps matters. The host exists before the model that takes it, and the controls
// exist before TBar is made around SearchProgress. ApplyControls runs only once both the model and
// the widgets exist.
TFormSearch::TFormSearch(core::TCollection &collection, core::TSettingsStore &settings, TSearchHooks hooks,
                         QWidget *parent)
    : TMSForm(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_collection(collection), m_settings(settings), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("FormSearch"));
    setWindowTitle(texts::SearchTitle());
    // The attach hook sees the window before any child control exists.
    if (m_hooks.AttachWindow)
        m_hooks.AttachWindow(this);
    m_host = std::make_unique<THost>(*this);
    m_model = std::make_unique<core::TSearchWindowModel>(collection, *m_host);
    m_model->SetIdleClock(SteadyMs);
    m_hints = new TTextHints(collection, this);
    BuildControls();
    m_host->Bar = std::make_unique<TBar>(SearchProgress);
    // The hooks can switch word forms on before the controls are first filled from the model.
    if (m_hooks.WordFormsByDefault)
        m_model->SetWordForms(true);
    ApplyControls();
    // The first place is the centre of the screen, also for a window that is never shown.
    CentreOnScreen();
    // ApplyPlace moves the window off the centred position only when the stored place has both a
    // left and a top.
    ApplyPlace(m_model->ReadSettings(m_settings, m_collection.Options.StartLastWin));

    ShowTimer.setInterval(kShowTimerMs);
    connect(&ShowTimer, &QTimer::timeout, this,
            [this] { m_model->TimerTick(m_hooks.ActiveViewer && m_hooks.ActiveViewer() != nullptr); });
    connect(m_hints, &TTextHints::Ready, this, [this](const THintKey &) {
        // The hint of the line under the mouse is shown as soon as it is known.
        const QPoint at = ResultList->viewport()->mapFromGlobal(QCursor::pos());
        const QModelIndex index = ResultList->indexAt(at);
        if (index.isValid()) {
            if (QToolTip::isVisible() && ResultList->viewport()->rect().contains(at))
                QToolTip::showText(QCursor::pos(), ToolTipOf(index.row()), ResultList->viewport());
        }
        // Every text-hit row is announced, whichever key became ready, so the list can refresh any
        // of them.
        for (int row = 0; row < static_cast<int>(Lines().size()); ++row)
            if (Lines()[static_cast<size_t>(row)].Kind == core::kLineTextHit)
                emit HintReady(row);
    });
}

TFormSearch::~TFormSearch() {
    // Settings are written first, while the model and the window's geometry are still intact.
    m_model->WriteSettings(m_settings, m_collection.Options.StartLastWin, Place());
    // The hint thread and the list's model go before the state they read.
    delete m_hints;
    m_hints = nullptr;
    // The view is detached from its model before the list model is deleted.
    ResultList->setModel(nullptr);
    delete m_list;
    m_list = nullptr;
}

const std::vector<core::TResultLine> &TFormSearch::Lines() const {
    return m_model->Lines();
}

void TFormSearch::BuildControls() {
    m_queryLabel = new QLabel(texts::SearchQueryLabel(), this);
    QueryEdit = new TMSeSkinEdit(this);
    QueryEdit->setObjectName(QStringLiteral("QueryEdit"));
    SearchButton = new TMSeSkinButton(this);
    SearchButton->setObjectName(QStringLiteral("SearchButton"));
    StopButton = new TMSeSkinButton(this);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    ScopeGroup = new QGroupBox(texts::SearchScopeGroup(), this);
    ScopeContents = new QCheckBox(texts::SearchScopeContents(), ScopeGroup);
    ScopeAllTexts = new QCheckBox(texts::SearchScopeAllTexts(), ScopeGroup);
    ScopeActiveText = new QCheckBox(texts::SearchScopeActiveText(), ScopeGroup);
    ResultList = new QListView(this);
    MorePanel = new TRollPanel(texts::SearchMorePanel(), kMorePanelHeight, this);
    OptionsGroup = new QGroupBox(MorePanel->Body());
    MatchCaseBox = new QCheckBox(texts::SearchMatchCase(), OptionsGroup);
    WholeWordBox = new QCheckBox(texts::SearchWholeWord(), OptionsGroup);
    CyclicBox = new QCheckBox(texts::SearchCyclic(), OptionsGroup);
    WordFormsBox = new QCheckBox(texts::SearchWordForms(), OptionsGroup);
    OrderPlainRadio = new QRadioButton(texts::SearchOrderPlain(), OptionsGroup);
    OrderRankedRadio = new QRadioButton(texts::SearchOrderRanked(), OptionsGroup);
    ModeGroup = new QGroupBox(MorePanel->Body());
    AnyWordRadio = new QRadioButton(texts::SearchAnyWord(), ModeGroup);
    AllWordsRadio = new QRadioButton(texts::SearchAllWords(), ModeGroup);
    PhraseRadio = new QRadioButton(texts::SearchPhrase(), ModeGroup);
    SearchProgress = new QProgressBar(this);

    const std::pair<QWidget *, const char *> names[] = {
        {ScopeGroup, "ScopeGroup"},
        {ScopeContents, "ScopeContents"},
        {ScopeAllTexts, "ScopeAllTexts"},
        {ScopeActiveText, "ScopeActiveText"},
        {ResultList, "ResultList"},
        {MorePanel, "MorePanel"},
        {OptionsGroup, "OptionsGroup"},
        {MatchCaseBox, "MatchCaseBox"},
        {WholeWordBox, "WholeWordBox"},
        {CyclicBox, "CyclicBox"},
        {ModeGroup, "ModeGroup"},
        {AnyWordRadio, "AnyWordRadio"},
        {AllWordsRadio, "AllWordsRadio"},
        {PhraseRadio, "PhraseRadio"},
        {SearchProgress, "SearchProgress"},
        {m_queryLabel, "QueryLabel"},
        {WordFormsBox, "WordFormsBox"},
        {OrderPlainRadio, "OrderPlainRadio"},
        {OrderRankedRadio, "OrderRankedRadio"},
    };
    // Object names are Latin-1 literals from the table above.
    for (const auto &[widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));

    // Both buttons show text only, and take focus by Tab but not by click.
    for (TMSeSkinButton *b : {SearchButton, StopButton}) {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFocusPolicy(Qt::TabFocus);
    }
    WordFormsBox->setAccessibleName(texts::SearchWordForms());
    OrderPlainRadio->setAccessibleName(texts::SearchOrderPlainName());
    OrderRankedRadio->setAccessibleName(texts::SearchOrderRankedName());
    SearchButton->setText(texts::SearchButton());
    StopButton->setText(texts::StopButton());
    StopButton->setCursor(Qt::ArrowCursor);
    SearchProgress->setTextVisible(false);
    SearchProgress->setVisible(false);

    m_list = new TResultListModel(*m_model, this);
    // The list's tool tips come from ToolTipOf, so hit lines show their counts and sentence.
    m_list->ToolTip = [this](int row) { return ToolTipOf(row); };
    ResultList->setModel(m_list);
    ResultList->setUniformItemSizes(true);
    ResultList->setSelectionMode(QAbstractItemView::SingleSelection);
    ResultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long titles end in an ellipsis; the hint shows them whole.
    ResultList->setTextElideMode(Qt::ElideRight);
    ResultList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The left column.
    const QSize labelSize = m_queryLabel->sizeHint();
    // The label is centred in the 320 px column: a label 100 wide starts at 110.
    m_queryLabel->setGeometry((kColumnWidth - labelSize.width()) / 2, 8, labelSize.width(), labelSize.height());
    const int editLeft = (kColumnWidth - kEditWidth) / 2;
    const int editHeight = QueryEdit->sizeHint().height();
    // QRect's bottom is inclusive, so geometry().bottom() + 1 is the first pixel below a widget;
    // the same + 1 recurs throughout this layout.
    QueryEdit->setGeometry(editLeft, m_queryLabel->geometry().bottom() + 1 + 5, kEditWidth, editHeight);
    const int buttonsTop = QueryEdit->geometry().bottom() + 1 + 10;
    SearchButton->setGeometry(kSearchButtonLeft, buttonsTop, kButtonWidth, kButtonHeight);
    // The Stop button starts 50 px after the Search button ends: 85 + 50 + 50 = 135.
    StopButton->setGeometry(kSearchButtonLeft + kButtonWidth + 50, buttonsTop, kButtonWidth, kButtonHeight);
    const int groupTop = buttonsTop + kButtonHeight + 15;
    int boxTop = 20;
    int lastBottom = boxTop;
    // The scope boxes stack from y 20 with 7 px gaps; lastBottom ends at the last box's lower
    // edge.
    for (QCheckBox *box : {ScopeContents, ScopeAllTexts, ScopeActiveText}) {
        const QSize s = box->sizeHint();
        box->setGeometry(10, boxTop, kEditWidth - 14, s.height());
        lastBottom = boxTop + s.height();
        boxTop = lastBottom + 7;
    }
    // The group starts 3 px left of the edit and is 6 px wider, so with the edit at 10 it spans x
    // 7 to 312.
    ScopeGroup->setGeometry(editLeft - 3, groupTop, kEditWidth + 6, lastBottom + 15);
    const QRect group = ScopeGroup->geometry();

    // The list beside it, the bar under the list, the panel under the bar.
    const int listLeft = group.right() + 1 + 10;
    // The list starts 10 px right of the group and, from its top at 6, ends 2 px above the group's
    // bottom edge.
    ResultList->setGeometry(listLeft, 6, kListWidth, group.bottom() + 1 - 2 - 6);
    // Worked case: with the group ending at 312, the list starts at 323 and the client width is
    // 323 + 200 + 5 = 528.
    const int clientWidth = listLeft + kListWidth + kRightGap;
    SearchProgress->setGeometry(group.left(), ResultList->geometry().bottom() + 1 + 3,
                                clientWidth - kRightGap - group.left(), 16);
    // The panel runs from x 2 to the client width minus the right gap, directly under the bar.
    MorePanel->setGeometry(kPanelLeft, SearchProgress->geometry().bottom() + 1 + 3, clientWidth - kRightGap,
                           kMorePanelHeight);

    // The panel's two groups. The options group holds a second column: the word forms and the order
    // of the hits.
    int top = 8;
    int bottom = top;
    int columnRight = 10;
    for (QCheckBox *box : {MatchCaseBox, WholeWordBox, CyclicBox}) {
        const int h = box->sizeHint().height();
        // Each box in the first column is at least 150 px wide; columnRight follows the widest
        // box's right edge.
        box->setGeometry(10, top, std::max(150, box->sizeHint().width()), h);
        columnRight = std::max(columnRight, box->geometry().right() + 1);
        bottom = top + h;
        top = bottom + 6;
    }
    // The second column starts 6 px past the widest box of the first.
    const int secondLeft = columnRight + 6;
    top = 8;
    int secondRight = secondLeft;
    for (QAbstractButton *b :
         std::initializer_list<QAbstractButton *>{WordFormsBox, OrderPlainRadio, OrderRankedRadio}) {
        const int h = b->sizeHint().height();
        b->setGeometry(secondLeft, top, b->sizeHint().width(), h);
        secondRight = std::max(secondRight, b->geometry().right() + 1);
        // bottom keeps the lowest edge of either column.
        bottom = std::max(bottom, top + h);
        top += h + 6;
    }
    // The groups are as tall as the taller column plus 8, but never taller than the panel's height
    // less its bar and 6 px.
    const int groupsHeight = std::min(kMorePanelHeight - MorePanel->BarHeight() - 6, bottom + 8);
    // At least kOptionsWidth wide, and wide enough for the second column plus 6.
    OptionsGroup->setGeometry(5, 2, std::max(kOptionsWidth, secondRight + 6), groupsHeight);
    top = 8;
    int modeWidth = 0; // what the mode group needs to show its buttons whole
    for (QRadioButton *radio : {AnyWordRadio, AllWordsRadio, PhraseRadio}) {
        const int h = radio->sizeHint().height();
        radio->setGeometry(10, top, std::max(180, radio->sizeHint().width()), h);
        // The mode group needs the widest radio's right edge plus 6 px.
        modeWidth = std::max(modeWidth, radio->geometry().right() + 1 + 6);
        top += h + 6;
    }
    // The mode group sits 10 px right of the options group and ends 5 px short of the panel's
    // right edge.
    ModeGroup->setGeometry(OptionsGroup->geometry().right() + 1 + 10, 2,
                           clientWidth - kRightGap - (OptionsGroup->geometry().right() + 1 + 10) - 5, groupsHeight);

    // The panel starts rolled up; the height is fixed at what that leaves.
    MorePanel->SetRolledUp(true);
    m_initialWidth = clientWidth;
    // The window's height is the panel's bottom once the panel is rolled up.
    resize(clientWidth, MorePanel->geometry().bottom() + 1);
    setMinimumWidth(m_initialWidth + 20);
    FixHeight(MorePanel->geometry().bottom() + 1);
    // With a font wider than usual the window starts wider, so that the panel's buttons show whole.
    const int panelNeeds = kPanelLeft + OptionsGroup->geometry().right() + 1 + 10 + modeWidth + 5 + kRightGap;
    if (panelNeeds > width())
        resize(panelNeeds, height());

    connect(QueryEdit, &QLineEdit::textChanged, this, [this] {
        // Text changes made while ApplyControls runs are not reported back to the model.
        if (!m_applying)
            m_model->QueryEdited();
    });
    connect(SearchButton, &QToolButton::clicked, this, &TFormSearch::RunSearch);
    connect(StopButton, &QToolButton::clicked, this, &TFormSearch::StopClick);
    // These handlers use clicked, which setChecked does not emit, so only user actions reach the
    // model's setters.
    connect(ScopeContents, &QCheckBox::clicked, this, [this](bool on) { m_model->SetScopeContents(on); });
    connect(ScopeAllTexts, &QCheckBox::clicked, this, [this](bool on) { m_model->SetScopeAllTexts(on); });
    connect(ScopeActiveText, &QCheckBox::clicked, this, [this](bool on) { m_model->SetScopeActiveText(on); });
    connect(MatchCaseBox, &QCheckBox::clicked, this, [this](bool on) { m_model->SetMatchCase(on); });
    connect(WholeWordBox, &QCheckBox::clicked, this, [this](bool on) { m_model->SetWholeWord(on); });
    connect(CyclicBox, &QCheckBox::clicked, this, [this](bool on) { m_model->SetCyclic(on); });
    connect(WordFormsBox, &QCheckBox::clicked, this, [this](bool on) { m_model->SetWordForms(on); });
    connect(OrderPlainRadio, &QRadioButton::clicked, this, [this] { m_model->SetRankByMatches(false); });
    connect(OrderRankedRadio, &QRadioButton::clicked, this, [this] { m_model->SetRankByMatches(true); });
    connect(AnyWordRadio, &QRadioButton::clicked, this, [this] { m_model->SetMode(core::TSearchMode::AnyWord); });
    connect(AllWordsRadio, &QRadioButton::clicked, this, [this] { m_model->SetMode(core::TSearchMode::AllWords); });
    connect(PhraseRadio, &QRadioButton::clicked, this, [this] { m_model->SetMode(core::TSearchMode::Phrase); });
    connect(ResultList, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            OpenResult(index.row());
    });
    connect(MorePanel, &TRollPanel::Rolled, this, &TFormSearch::PanelRolled);

    // The window sees the keys before its controls.
    installEventFilter(this);
    // Only the children that exist at this point get the filter.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void TFormSearch::ApplyControls() {
    m_applying = true;
    const core::TSearchControls &c = m_model->Controls();
    // Each control gets both its checked and its enabled state with its signals blocked.
    const auto set = [](QAbstractButton *b, bool checked, bool enabled) {
        const QSignalBlocker block(b);
        b->setChecked(checked);
        b->setEnabled(enabled);
    };
    set(ScopeContents, c.ScopeContents, true);
    set(ScopeAllTexts, c.ScopeAllTexts, true);
    set(ScopeActiveText, c.ScopeActiveText, c.ScopeActiveTextEnabled);
    set(MatchCaseBox, c.MatchCase, c.MatchCaseEnabled);
    set(WholeWordBox, c.WholeWord, c.WholeWordEnabled);
    set(CyclicBox, c.Cyclic, c.CyclicEnabled);
    set(WordFormsBox, c.WordForms, true);
    set(OrderPlainRadio, !c.RankByMatches, true);
    set(OrderRankedRadio, c.RankByMatches, true);
    set(AnyWordRadio, c.Mode == core::TSearchMode::AnyWord, true);
    set(AllWordsRadio, c.Mode == core::TSearchMode::AllWords, c.AllWordsEnabled);
    set(PhraseRadio, c.Mode == core::TSearchMode::Phrase, true);
    SearchButton->setEnabled(c.SearchEnabled);
    StopButton->setEnabled(c.StopEnabled);
    m_applying = false;
}

void TFormSearch::FixHeight(int clientHeight) {
    // Equal minimum and maximum heights fix the height, so only the width can be resized.
    setMinimumHeight(clientHeight);
    setMaximumHeight(clientHeight);
    resize(width(), clientHeight);
}

void TFormSearch::PanelRolled(bool) {
    // Rolling the panel moves its bottom, so the fixed height follows before the model is told.
    FixHeight(MorePanel->geometry().bottom() + 1);
    m_model->PanelRolled();
}

void TFormSearch::resizeEvent(QResizeEvent *event) {
    TMSForm::resizeEvent(event);
    // Skips the layout while the list does not exist yet.
    if (!ResultList)
        return;
    // Only right edges follow the width: the list, the bar, the panel and the mode group stretch,
    // and everything to their left stays in place.
    const int right = width() - kRightGap;
    QRect list = ResultList->geometry();
    list.setRight(right - 1);
    ResultList->setGeometry(list);
    QRect bar = SearchProgress->geometry();
    bar.setRight(right - 1);
    SearchProgress->setGeometry(bar);
    MorePanel->resize(width() - kRightGap, MorePanel->height());
    QRect mode = ModeGroup->geometry();
    // The mode group's right edge stays 5 px inside the panel.
    mode.setRight(MorePanel->width() - 5 - 1);
    ModeGroup->setGeometry(mode);
}

void TFormSearch::ApplyPlace(const core::TSearchPlace &place) {
    if (place.Width) {
        // A width from elsewhere is held to the screen.
        const QScreen *screen = QGuiApplication::primaryScreen();
        // With no screen the stored width is its own limit. Otherwise the width is held between
        // minimumWidth and the screen's width, so 3000 on a 1920 px screen gives 1920.
        const int most = screen ? screen->availableGeometry().width() : *place.Width;
        resize(std::max(minimumWidth(), std::min(*place.Width, most)), height());
    }
    if (place.Left && place.Top) {
        // m_shownOnce keeps showEvent from centring the window over the stored position.
        move(*place.Left, *place.Top);
        m_shownOnce = true;
    }
    // 1 is minimized and 2 maximized, the same codes Place() writes.
    if (place.State == 1)
        setWindowState(Qt::WindowMinimized);
    else if (place.State == 2)
        setWindowState(Qt::WindowMaximized);
}

core::TSearchPlace TFormSearch::Place() const {
    core::TSearchPlace place;
    place.Left = pos().x();
    place.Top = pos().y();
    place.Width = width();
    // 0 stands for a normal window.
    place.State = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    return place;
}

void TFormSearch::ShowSearch() {
    SetBusyCursor(true);
    // A tree window is created only when the TreeWindowExists hook reports none and a
    // CreateTreeWindow hook exists.
    if (m_hooks.TreeWindowExists && !m_hooks.TreeWindowExists() && m_hooks.CreateTreeWindow)
        m_hooks.CreateTreeWindow();
    // The hourglass is for the preparation only, not for the whole time the window is open.
    SetBusyCursor(false);
    // ShowModal returns only once the window closes.
    ShowModal();
    SetBusyCursor(false);
}

void TFormSearch::CentreOnScreen() {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        // Centres the frame, not just the client area. Before the first show the frame may not be
        // known, so showEvent centres once more.
        move(s.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void TFormSearch::showEvent(QShowEvent *event) {
    TMSForm::showEvent(event);
    // Only on the first show, and only when no stored position was applied.
    if (!m_shownOnce) {
        // Now that the frame is known.
        m_shownOnce = true;
        CentreOnScreen();
    }
    // Each show tells the model whether an active viewer exists, then selects the whole query so
    // that typing replaces it.
    m_model->Shown(m_hooks.ActiveViewer && m_hooks.ActiveViewer() != nullptr);
    QueryEdit->setFocus();
    QueryEdit->selectAll();
    ShowTimer.start();
}

void TFormSearch::hideEvent(QHideEvent *event) {
    // The timer runs only while the window is visible.
    ShowTimer.stop();
    TMSForm::hideEvent(event);
}

void TFormSearch::closeEvent(QCloseEvent *event) {
    // A search that runs ends with the window.
    if (m_model->SearchRunning())
        m_model->Stop();
    TMSForm::closeEvent(event);
}

void TFormSearch::RunSearch() {
    m_model->RunSearch();
    // After a search or after opening a result, the window moves out of the way of the current
    // hit.
    KeepClearOfCurrentHit();
}

void TFormSearch::OpenResult(int line) {
    m_model->OpenResult(line);
    KeepClearOfCurrentHit();
}

void TFormSearch::KeepClearOfCurrentHit() {
    platform::THtmlViewer *viewer = m_hooks.ActiveViewer ? m_hooks.ActiveViewer() : nullptr;
    // Nothing moves when there is no active viewer or this window is hidden.
    if (!viewer || !isVisible())
        return;
    const QRect hit = viewer->CurrentHitRect();
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (hit.isEmpty() || !screen)
        return;
    // The hit rectangle is in viewport coordinates and is mapped to global ones, to compare with
    // the frame and the screen.
    const QRect global(viewer->viewport()->mapToGlobal(hit.topLeft()), hit.size());
    const QRect frame = frameGeometry();
    const QRect area = screen->availableGeometry();
    const auto [left, top] = core::PlaceClearOf({frame.left(), frame.top(), frame.width(), frame.height()},
                                                {global.left(), global.top(), global.width(), global.height()},
                                                {area.left(), area.top(), area.width(), area.height()});
    // PlaceClearOf returns a new top-left corner for the frame. Only the difference is applied
    // through pos(), so the move holds however pos() relates to the frame.
    if (left != frame.left() || top != frame.top())
        move(pos() + QPoint(left - frame.left(), top - frame.top()));
}

void TFormSearch::StopClick() {
    m_model->Stop();
}

void TFormSearch::MarksRemoved() {
    m_model->MarksRemoved();
}

QString TFormSearch::ToolTipOf(int line) {
    // Lines outside the list have no tip.
    if (line < 0 || static_cast<size_t>(line) >= Lines().size())
        return {};
    const core::TResultLine &l = Lines()[static_cast<size_t>(line)];
    QString title = FromCp1251(l.Text);
    // Lines other than text hits show only their own text.
    if (l.Kind != core::kLineTextHit)
        return title;
    core::TFindClass &r = m_model->Request();
    THintKey key;
    // The key's path is the collection folder with the line's Ref appended.
    key.Path = m_collection.CollectionFolder + l.Ref;
    try {
        // A phrase search with MatchAll looks the whole query up as a single entry; otherwise the
        // query is split into words. A split that throws leaves only the title.
        key.Words = r.MatchAll && m_model->Controls().Mode == core::TSearchMode::Phrase
                        ? std::vector<std::string>{r.Query}
                        : core::SplitWords(r.Query, false);
    } catch (...) {
        return title;
    }
    key.MatchCase = r.MatchCase;
    key.WholeWord = r.WholeWord;
    key.Forms = r.Forms;
    // Nothing comes back while the counting runs; the Ready handler in the constructor refreshes a
    // visible tip once it ends.
    const std::optional<core::TTextHint> hint = m_hints->Hint(key);
    if (!hint)
        return title + QLatin1Char('\n') + texts::HintCounting();
    // The hint exists, but its text could not be read.
    if (!hint->Read)
        return title + QLatin1Char('\n') + texts::HintNotRead();
    QString text =
        title + QLatin1Char('\n') +
        (key.Forms ? texts::HintOccurrencesAllForms(hint->Occurrences) : texts::HintOccurrences(hint->Occurrences));
    if (!hint->Sentence.empty())
        text += QLatin1Char('\n') + texts::HintSentence(FromCp1251(hint->Sentence));
    return text;
}

bool TFormSearch::KeyPress(QKeyEvent *e) {
    // Only Shift, Ctrl and Alt are compared, so other modifier flags do not spoil the Ctrl+Alt+D
    // match.
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (e->key()) {
    case Qt::Key_Escape:
        // The window closes only when the model says so; the key is consumed either way.
        if (m_model->Escape())
            close();
        return true;
    case Qt::Key_Return:
    // Return and Enter start the search from any filtered control, because the window sees keys
    // first.
    case Qt::Key_Enter:
        RunSearch();
        return true;
    case Qt::Key_F1:
        if (m_hooks.ShowHelp)
            m_hooks.ShowHelp();
        return true;
    case Qt::Key_D:
        // Only exactly Ctrl+Alt+D is taken; a D with other modifiers goes on to the control.
        if (mods == (Qt::ControlModifier | Qt::AltModifier)) {
            if (m_hooks.StartDemo)
                m_hooks.StartDemo();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TFormSearch::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (KeyPress(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::Enter:
        // The Stop button keeps the arrow while the hourglass shows everywhere else.
        if (watched == StopButton && BusyCursorShown())
            QApplication::changeOverrideCursor(Qt::ArrowCursor);
        break;
    case QEvent::Leave:
        if (watched == StopButton && BusyCursorShown())
            QApplication::changeOverrideCursor(Qt::WaitCursor);
        break;
    default:
        break;
    }
    // Events the switch did not consume go on to the base filter.
    return TMSForm::eventFilter(watched, event);
}

} // namespace ui

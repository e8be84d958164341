#pragma once
// TFormSearch: the search window. The user types a query, chooses where to search and how words
// combine and compare, runs the search and gets a list of hits; a click opens the hit's text. A
// search in the active text walks from hit to hit, one Enter per hit.
//
// The window shows the state of core's TSearchWindowModel in its controls and hands it every
// click and key. It knows nothing of the main window or the text windows: what it needs of them
// comes through TSearchHooks.
#include "core/collection/collection.h"
#include "core/search/search_window_model.h"
#include "core/settings/settings_store.h"

#include "ui/controls/share_types.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListView;
class QProgressBar;
class QRadioButton;

namespace platform {
class THtmlViewer;
}

namespace ui {

class TResultListModel;
class TRollPanel;
class TTextHints;

// What the search window needs of the rest of the reader. Every hook may be empty.
struct TSearchHooks {
    // The viewer of the active text window; null when there is no text window.
    std::function<platform::THtmlViewer *()> ActiveViewer;
    // The active text's annotation editor. Without these the window keeps its own flags and marks
    // nothing.
    std::function<void(const std::vector<std::string> &words, bool matchCase, bool wholeWord)> MarkHits;
    // The same by the words' forms; without it MarkHits marks whole words without regard to case.
    std::function<void(const std::vector<std::string> &words)> MarkForms;
    std::function<bool()> ClearMarks; // removes the marks of hits; true when there were some
    std::function<bool()> StopMarking;
    std::function<void(bool)> SetStopMarking;
    std::function<bool()> HitsShown;
    std::function<void(bool)> SetHitsShown;
    // Opens a text path (relative to the program folder, "=" scroll position allowed).
    std::function<void(const std::string &textPath, const std::string &caption)> OpenText;
    // The tree window: whether it exists, making it (with or without opening a text), and the
    // entries of the current section's contents with the selection of one by its index.
    std::function<bool()> TreeWindowExists;
    std::function<void()> CreateTreeWindow;
    std::function<void()> EnsureTreeWindow;
    std::function<const core::TContentsEntries *()> CurrentContents;
    std::function<void(int entryIndex)> SelectByIndex;
    // F1 and Ctrl+Alt+D.
    std::function<void()> ShowHelp;
    std::function<void()> StartDemo;
    // Registration in the main window's list of attached windows.
    std::function<void(QWidget *window)> AttachWindow;
    // "Все формы слова" for a user who has no kept value.
    bool WordFormsByDefault = false;
};

class TFormSearch : public TMSForm {
    Q_OBJECT
public:
    // The collection and the settings must outlive the window. Reads the kept values (with the
    // collection's StartLastWin) and registers the window through the hooks.
    TFormSearch(core::TCollection &collection, core::TSettingsStore &settings, TSearchHooks hooks,
                QWidget *parent = nullptr);
    // Writes the kept values (with StartLastWin).
    ~TFormSearch() override;

    // "showfind": shows the window modally; returns when it is closed.
    void ShowSearch();
    void RunSearch();
    void OpenResult(int line);
    void StopClick();
    // The annotation editor removed the marks of the hits.
    void MarksRemoved();

    core::TSearchWindowModel &Model() { return *m_model; }
    const std::vector<core::TResultLine> &Lines() const;
    TTextHints &Hints() const { return *m_hints; }

    TMSeSkinEdit *QueryEdit = nullptr;
    TMSeSkinButton *SearchButton = nullptr;
    TMSeSkinButton *StopButton = nullptr;
    QGroupBox *ScopeGroup = nullptr;
    QCheckBox *ScopeContents = nullptr;
    QCheckBox *ScopeAllTexts = nullptr;
    QCheckBox *ScopeActiveText = nullptr;
    QListView *ResultList = nullptr;
    TRollPanel *MorePanel = nullptr;
    QGroupBox *OptionsGroup = nullptr;
    QCheckBox *MatchCaseBox = nullptr;
    QCheckBox *WholeWordBox = nullptr;
    QCheckBox *CyclicBox = nullptr;
    QCheckBox *WordFormsBox = nullptr;
    QRadioButton *OrderPlainRadio = nullptr;
    QRadioButton *OrderRankedRadio = nullptr;
    QGroupBox *ModeGroup = nullptr;
    QRadioButton *AnyWordRadio = nullptr;
    QRadioButton *AllWordsRadio = nullptr;
    QRadioButton *PhraseRadio = nullptr;
    QProgressBar *SearchProgress = nullptr;
    QTimer ShowTimer;

    // The width the window was built with; the minimum width is 20 more.
    int InitialWidth() const { return m_initialWidth; }
    // The tooltip of a result line (text hits: the hint when it is known).
    QString ToolTipOf(int line);

signals:
    // A hint asked for by the list is known now (tests wait on it).
    void HintReady(int line);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class THost;
    class TViewerTarget;
    class TBar;

    void BuildControls();
    void ApplyControls();
    void ApplyPlace(const core::TSearchPlace &place);
    void PanelRolled(bool rolledUp);
    void FixHeight(int clientHeight);
    void CentreOnScreen();
    bool KeyPress(QKeyEvent *event);
    core::TSearchPlace Place() const;
    // Moves the window aside when it covers the hit the walk in the active text stopped at.
    void KeepClearOfCurrentHit();

    core::TCollection &m_collection;
    core::TSettingsStore &m_settings;
    TSearchHooks m_hooks;
    std::unique_ptr<THost> m_host;
    std::unique_ptr<core::TSearchWindowModel> m_model;
    TResultListModel *m_list = nullptr;
    TTextHints *m_hints = nullptr;
    QLabel *m_queryLabel = nullptr;
    int m_initialWidth = 0;
    bool m_applying = false;
    bool m_shownOnce = false;
};

} // namespace ui

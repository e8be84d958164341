#pragma once
// The main window: owns every controller of the reader and dispatches their commands.
#include "core/annotations/comment_observer.h"
#include "core/collection/collection.h"
#include "core/commands/commands.h"
#include "core/settings/options_observer.h"
#include "core/settings/settings_store.h"

#include "platform/cursor_list.h"

#include "ui/controls/attached_windows.h"
#include "ui/controls/command_dispatcher.h"
#include "ui/controls/screen_rect.h"
#include "ui/controls/share_types.h"
#include "ui/text/text_opener.h"

#include <QEvent>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

namespace platform {
class TSingleInstance;
}

namespace ui {

class TAlignLayout;
class TCheckMess;
class TFavoriteControl;
class TTextOutput;
class TTitulWizard;
class TTextVisited;
struct TFavoriteHost;
class TCommentForm;
class TFormComments;
class TDemo;
class TFormOptions;
class TFormSearch;
struct TSearchHooks;
class TFormTextControl;
class TFormTreeControl;
class TMainControl;
class TProgr;

// A command posted to the main window from anywhere in the process.
class TCommandEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 2023);
    explicit TCommandEvent(std::string name) : QEvent(kType), Name(std::move(name)) {}
    std::string Name;
};

// The controllers it owns get the narrow doors they need (the dispatcher, the text opener, the
// attached windows, the trees' navigator, the observer lists), never the window itself.
class TFormMain : public TMSForm, public TCommandDispatcher, public TTextOpener, public TAttachedWindows {
    Q_OBJECT
public:
    // Runs the window's creation; when another instance of the collection runs, it stops right
    // after the single-instance check and AnotherInstance() is true.
    // The collection and the settings must outlive the window.
    TFormMain(core::TCollection &collection, core::TSettingsStore &settings, QWidget *parent = nullptr);
    ~TFormMain() override;

    bool AnotherInstance() const { return m_anotherInstance; }
    core::TSettingsStore &Settings() { return m_settings; }
    core::TCollection &Collection() { return m_collection; }
    bool StartLastWin() const;

    void ExecuteCommand(const std::string &name) override;
    void DispatchCommand(const std::string &name, const TScreenRect &rect) override;
    // Posts the command to the main window's queue (the command message).
    static void PostCommand(QObject *mainWindow, const std::string &name);

    // Skinned window states as stored in MainState.
    enum TWindowState { wsNormal = 0, wsMaximized = 1, wsMinimized = 2, wsRollUp = 3, wsTray = 4 };
    int SkinWindowState() const;
    void SetSkinWindowState(int state);
    // The frame's left and top and the client size of the window in its normal state, also while it
    // is maximised or minimised: what move() and resize() take back at the next start.
    QRect NormalPlace() const;

    // Windows that follow the main window when it moves.
    void AttachWindow(QWidget *window) override;
    void DetachWindow(QWidget *window) override;
    // The window's left and top changed: attached windows follow unless the window is maximised
    // or minimised; the last known place follows always.
    void WindowMoved(const QPoint &newPos);
    QPoint LastKnownPos() const { return m_lastPos; }

    // Stores the place, the options and the last text; runs once when the window goes away.
    void FormDestroy();

    TAlignLayout *ClientLayout() const { return m_layout; }
    TMainControl *MainControl() const { return m_mainControl; }
    TFormOptions *Options() const { return m_options; }
    TFormTreeControl *TreeWindows() const { return m_treeWindows; }
    TFormTextControl *TextWindows() const { return m_textWindows; }
    TFavoriteControl *Favorites() const { return m_favorites; }
    TTextVisited *Visited() const { return m_visited; }
    TTextOutput *TextOutput() const { return m_output; }
    TTitulWizard *TitulWizard() const { return m_titulWizard; }
    // Messages of the controllers (core texts, Windows-1251) shown in message boxes.
    core::TMessageSink &Messages() { return *m_messages; }
    TFormSearch *Search() const { return m_search; }
    TDemo *Demo() const;
    // Ends the program as closing this window does (settings, lists and comments written), also
    // from inside a modal window's loop.
    void EndRun();
    // Start-up with the saved desktop: the search window shown that many times, one after another.
    void ReopenSearch(int times);
    TCommentForm *CommentForm() const { return m_commentForm; }
    TProgr *Progr() const { return m_progr; }
    // The program's own cursors by number (the comment window registers them).
    platform::TCursorList &Cursors() { return m_cursors; }
    // "showcomments": the list of every comment of the collection, made when first asked for.
    void ShowComments();
    TFormComments *Comments() const;

    // Opens a text path (relative to the program folder, "=" scroll position allowed) in the first
    // text window.
    void OpenText(const std::string &path, const std::string &caption) override;
    // Seen by tests: every text path opened through the window, before it opens.
    std::function<void(const std::string &, const std::string &)> OnOpenText;
    TCheckMess *CheckMess() const { return m_checkMess; }
    QWidget *HelpWindow() const { return m_help; }
    // The help opened at a topic (an anchor of the help page; empty: its start).
    void ShowHelpTopic(const QString &topic);

    // Who hears of changes of the general options and of the stored comments.
    core::TOptionsObservers &OptionsObservers() { return m_optionsObservers; }
    core::TCommentObservers &CommentObservers() { return m_commentObservers; }

    // Seen by tests: every dispatched command with what the dispatcher made of it.
    std::function<void(const core::TCommandMatch &, const TScreenRect &)> OnDispatched;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void LoadIcon();
    void ShowHelp();
    // The help window goes with owner (a modal window, or none: a window of its own).
    void HandHelpTo(QWidget *owner);
    void CloseHelpWindows();
    void StartDemo();
    void FormActivate();
    TFavoriteHost EntryHost(bool history);
    TSearchHooks SearchHooks();

    core::TCollection &m_collection;
    core::TSettingsStore &m_settings;
    // Before the controllers that observe them, so that they go after them.
    core::TOptionsObservers m_optionsObservers;
    core::TCommentObservers m_commentObservers;
    std::unique_ptr<platform::TSingleInstance> m_instance;
    TAlignLayout *m_layout = nullptr;
    TCheckMess *m_checkMess = nullptr;
    TFormOptions *m_options = nullptr;
    TMainControl *m_mainControl = nullptr;
    TFormTreeControl *m_treeWindows = nullptr;
    TFormTextControl *m_textWindows = nullptr;
    TFormSearch *m_search = nullptr;
    QPointer<TDemo> m_demo; // the newest demonstration
    TFavoriteControl *m_favorites = nullptr;
    TTextVisited *m_visited = nullptr;
    TTextOutput *m_output = nullptr;
    TTitulWizard *m_titulWizard = nullptr;
    std::unique_ptr<core::TMessageSink> m_messages;
    platform::TCursorList m_cursors;
    TCommentForm *m_commentForm = nullptr;
    TProgr *m_progr = nullptr;
    QPointer<QWidget> m_comments; // a TFormComments
    QPointer<QWidget> m_help;
    QList<QPointer<QWidget>> m_childForms;
    QPoint m_lastPos;
    bool m_anotherInstance = false;
    bool m_destroyed = false;
};

} // namespace ui

/*
 * The main window. On creation it takes a single-instance lock named after the collection title,
 * and if that fails it stops with its controllers left null. Otherwise it builds the options, tree
 * and text windows, search, comments, favourites, history, output and title wizard, and wires them
 * together through callbacks. Named commands, whether called directly or posted as TCommandEvent,
 * all pass through DispatchCommand, which classifies them and hands them to the matching
 * controller. An application-wide event filter previews keys and moves the help window between
 * modal owners. FormDestroy runs at close and again from the destructor but acts only once; the
 * destructor then deletes the controllers in a fixed order.
 */
#include "ui/main/form_main.h"

#include "core/archive/compr_stream.h"
#include "core/layout/read_struct.h"
#include "core/settings/value_names.h"
#include "core/startup/startup_rules.h"

#include "platform/html_viewer.h"
#include "platform/message_sink.h"
#include "platform/print/printer_provider.h"
#include "platform/qt_text.h"
#include "platform/single_instance.h"

#include "ui/annotations/comment_form.h"
#include "ui/annotations/edit_html.h"
#include "ui/annotations/form_comments.h"
#include "ui/annotations/progr.h"
#include "ui/controls/align_layout.h"
#include "ui/controls/ui_texts.h"
#include "ui/favorites/favorite_control.h"
#include "ui/favorites/favorite_host.h"
#include "ui/favorites/text_visited.h"
#include "ui/main/demo.h"
#include "ui/main/form_about.h"
#include "ui/main/form_options.h"
#include "ui/main/main_control.h"
#include "ui/search/form_search.h"
#include "ui/startup/check_mess.h"
#include "ui/text/form_text_control.h"
#include "ui/text/html_text.h"
#include "ui/text/text_control.h"
#include "ui/text/text_output.h"
#include "ui/titul/printers.h"
#include "ui/titul/titul_wizard.h"
#include "ui/tree/form_font_tree.h"
#include "ui/tree/form_tree_control.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

namespace ui {

using platform::FromCp1251;

namespace {

// Help windows are closed by their exact titles at the end; a window that refuses must not hold
// the exit up.
constexpr int kHelpCloseRounds = 20;

} // namespace

// m_messages is created before FormCreate runs, because the favourites and the history receive it
// by reference there.
TFormMain::TFormMain(core::TCollection &collection, core::TSettingsStore &settings, QWidget *parent)
    : TMSForm(parent), m_collection(collection), m_settings(settings),
      m_messages(std::make_unique<platform::TQtMessageSink>(this)) {
    setObjectName(QStringLiteral("FormMain"));
    FormCreate();
}

// If closeEvent has already run FormDestroy, this call does nothing, so the settings are written
// only once.
TFormMain::~TFormMain() {
    FormDestroy();
    // The favourites and the history write their lists, and the tree window its button states,
    // through this window's settings and message sink: they go before the members do.
    delete m_search; // keeps its values
    m_search = nullptr;
    delete m_output; // ends the word processor of the run
    m_output = nullptr;
    delete m_favorites;
    m_favorites = nullptr;
    delete m_visited;
    m_visited = nullptr;
    // The text windows' editors and the comments list leave the observer lists of this window.
    delete m_comments.data();
    delete m_textWindows;
    m_textWindows = nullptr;
    delete m_treeWindows;
    m_treeWindows = nullptr;
    // This removes the filter installed in FormCreate, so events stop being routed to this window
    // while its members are destroyed.
    QApplication::instance()->removeEventFilter(this);
}

// The value is read from the collection's options, the same object the options dialog receives, so
// a change made there counts at close.
bool TFormMain::StartLastWin() const {
    return m_collection.Options.StartLastWin;
}

void TFormMain::FormCreate() {
    const core::TCollection &g = m_collection;
    const QString title = FromCp1251(g.CollectionTitle);
    setWindowTitle(title);
    // This seeds WindowMoved's delta. Left at (0,0), the first move would shift the attached
    // windows by the whole new position.
    m_lastPos = pos();

    // Key preview: the main window sees its keys before the focused control does.
    QApplication::instance()->installEventFilter(this);
    m_layout = new TAlignLayout(this);

    // Only the first main-window record counts. Its point holds a width and a height, and both
    // must be positive to be used.
    for (const core::RData &r : g.LayoutRecords) {
        if (r.Kind == core::kKindMainWin) {
            if (r.Point.X > 0 && r.Point.Y > 0)
                resize(r.Point.X, r.Point.Y);
            break;
        }
    }
    QApplication::setApplicationDisplayName(title);

    m_instance = std::make_unique<platform::TSingleInstance>(title);
    // When another instance holds the lock, creation stops here. The controller pointers stay
    // null, the dispatcher's checks skip them, and FormDestroy returns at once.
    if (!m_instance->TryAcquire()) {
        m_anotherInstance = true;
        return;
    }

    m_checkMess = new TCheckMess(this);
    m_options = new TFormOptions(m_settings, m_collection.Options, m_optionsObservers, this);
    m_mainControl = new TMainControl(this, *this, *m_layout, m_collection);
    QWidget *mainPanel = m_mainControl->MainPanel();
    // The order matters. The text windows take the tree controller, and SearchHooks and EntryHost
    // below copy m_treeWindows by value, so it must already be set when they run.
    m_treeWindows = new TFormTreeControl(m_collection, m_settings, *this, *this, *m_layout, mainPanel, this);
    m_textWindows = new TFormTextControl(m_collection, *this, *m_treeWindows, mainPanel, this);
    m_textWindows->OnHighlightsCleared = [this] {
        if (m_search)
            m_search->MarksRemoved();
    };
    m_search = new TFormSearch(m_collection, m_settings, SearchHooks(), this);
    m_commentForm = new TCommentForm(this, this, this, m_collection, m_cursors);
    m_progr = new TProgr(this, this);
    // The editors receive their services only after the comment form and the progress object
    // exist.
    m_textWindows->Editors().SetServices({m_commentForm, &m_cursors, m_progr, this});
    m_textWindows->Editors().Observe(m_optionsObservers, m_commentObservers);
    // EntryHost(false) makes favourites open through OpenText. The history's host, built with
    // true, loads into the active text window.
    m_favorites = new TFavoriteControl(this, m_settings, *m_messages, EntryHost(false));
    m_visited = new TTextVisited(this, m_settings, m_collection.Options, *m_messages, EntryHost(true));
    m_textWindows->OnAddFavorite = [this](int idnf, int section, const std::string &file, const std::string &title) {
        m_favorites->AddFavorite(idnf, section, file, title);
    };
    m_textWindows->OnVisited = [this](int section, const std::string &title, const std::string &file) {
        m_visited->AddVisited(section, title, file);
    };
    m_output = new TTextOutput(m_collection, this);
    m_output->OnHelp = [this] { ShowHelpTopic(QStringLiteral("print")); };
    m_textWindows->OnPrintText = [this](TTextControl *w) { m_output->Print(w); };
    m_textWindows->OnPreviewText = [this](TTextControl *w) { m_output->Preview(w); };
    m_textWindows->OnExportText = [this](TTextControl *w) { m_output->Export(w); };
    m_titulWizard = new TTitulWizard(m_settings, this);
    m_titulWizard->OnHelp = [this] { ShowHelpTopic(QStringLiteral("print")); };

    setMinimumSize(700, 300);
    // Without a primary screen the rect is empty, so zero width and height go to
    // ClampWindowPosition.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    const auto [left, top] = core::ClampWindowPosition(pos().x(), pos().y(), screen.width(), screen.height());
    move(left, top);
    LoadIcon();

    // The first text window is shown before the last text is reopened, so OpenText has a window to
    // load into.
    ExecuteCommand("showtext");
    if (StartLastWin()) {
        // A last text that cannot be opened leaves the first one shown; the viewer keeps its error.
        if (const auto last = m_settings.ReadString(core::names::kLastText))
            OpenText(g.CollectionFolder + *last, {});
    }
    // This runs after the reopen, so the history can drop the entry that the first shown text left
    // under the reopened one.
    m_visited->DropStartupEntry();
    setWindowTitle(title);
}

void TFormMain::LoadIcon() {
    // A missing archive entry or a load error leaves the default icon. So does data that does not
    // decode as ICO.
    core::TMemoryStream s;
    try {
        s = m_collection.Read("MAINICON.ico");
    } catch (const core::EFOpenError &) {
        return; // the default icon stays
    } catch (const core::ELoadError &) {
        return;
    }
    QPixmap pix;
    if (pix.loadFromData(reinterpret_cast<const uchar *>(s.Data()), static_cast<uint>(s.Size()), "ICO")) {
        // Setting the icon on the application as well gives it to windows that set none of their
        // own.
        setWindowIcon(QIcon(pix));
        QApplication::setWindowIcon(QIcon(pix));
    }
}

void TFormMain::ExecuteCommand(const std::string &name) {
    DispatchCommand(name, TScreenRect{});
}

// OnDispatched sees every classified command before it is routed, including commands that reach no
// controller here. rect is the screen place that popups open at; ExecuteCommand passes an empty
// one.
void TFormMain::DispatchCommand(const std::string &name, const TScreenRect &rect) {
    const core::TCommandMatch m = core::ClassifyCommand(name);
    if (OnDispatched)
        OnDispatched(m, rect);
    switch (m.Kind) {
    case core::TDispatch::ShowHelp:
        ShowHelp();
        break;
    case core::TDispatch::ShowText:
        if (m_treeWindows)
            m_treeWindows->ShowTextWindow();
        break;
    case core::TDispatch::ShowTree:
        if (m_treeWindows)
            m_treeWindows->ShowSection(m.Number);
        break;
    case core::TDispatch::NextChapter:
        if (m_treeWindows)
            m_treeWindows->NextChapter();
        break;
    case core::TDispatch::PrevChapter:
        if (m_treeWindows)
            m_treeWindows->PrevChapter();
        break;
    case core::TDispatch::ShowFontTreeText:
        if (m_treeWindows) {
            TFormFontTree dialog(m_settings, m_collection.LayoutRecords, this);
            // The dialog is local to this case. Fonts chosen in it reach the trees through the
            // controller pointer captured by value.
            dialog.ApplyToTrees = [trees = m_treeWindows](const core::TTreeFontProperties &p) {
                trees->ApplyTreeFont(p);
            };
            dialog.ShowDialog();
        }
        break;
    case core::TDispatch::ShowOptions:
        if (m_options)
            m_options->ShowModal();
        break;
    case core::TDispatch::ShowInfo:
        // The info popup's top-left corner is placed at rect's bottom-left corner, so it opens
        // below the rect.
        if (m_mainControl)
            m_mainControl->PopupInfo(QPoint(rect.Left, rect.Bottom));
        break;
    case core::TDispatch::BackText:
        if (m_textWindows)
            m_textWindows->BackText();
        break;
    case core::TDispatch::ForwardText:
        if (m_textWindows)
            m_textWindows->ForwardText();
        break;
    case core::TDispatch::ShowHistory:
        if (m_visited)
            m_visited->PopupVisited(rect);
        break;
    case core::TDispatch::ShowFavorite:
        if (m_favorites)
            m_favorites->PopupFavorites(rect);
        break;
    case core::TDispatch::DeleteFromFavorite:
        if (m_favorites)
            m_favorites->PopupDeleteFavorites(rect);
        break;
    case core::TDispatch::ShowAbout:
        ShowAboutWindow(m_collection.ProgramFolder, this);
        break;
    case core::TDispatch::TitulWizard:
        if (m_titulWizard)
            RunTitulWizard(*m_titulWizard, this, m_output->Printers().PrinterNames());
        break;
    case core::TDispatch::PrintText:
        // Printing belongs to the active text window.
        if (m_textWindows)
            m_textWindows->PrintText();
        break;
    case core::TDispatch::ShowFind:
        if (m_search)
            m_search->ShowSearch();
        break;
    case core::TDispatch::ShowComments:
        ShowComments();
        break;
    default:
        // The other commands reach controllers that are not part of this window yet.
        break;
    }
}

// Each editor-based hook looks up the active text window at the moment it is called, so marks
// follow whichever window is active. Without an active window, the setters do nothing and the
// getters return false.
TSearchHooks TFormMain::SearchHooks() {
    auto editor = [this]() -> TEditHTML * {
        TTextControl *w = m_textWindows ? m_textWindows->ActiveWindow() : nullptr;
        return w ? w->Annotations() : nullptr;
    };
    TSearchHooks h;
    h.ActiveViewer = [this]() -> platform::THtmlViewer * {
        TTextControl *w = m_textWindows ? m_textWindows->ActiveWindow() : nullptr;
        return w ? w->HtmlText()->Viewer() : nullptr;
    };
    h.MarkHits = [editor](const std::vector<std::string> &words, bool matchCase, bool wholeWord) {
        if (TEditHTML *e = editor())
            e->HighlightHits(words, matchCase, wholeWord);
    };
    h.MarkForms = [editor](const std::vector<std::string> &words) {
        if (TEditHTML *e = editor())
            e->HighlightForms(words);
    };
    h.WordFormsByDefault = true;
    h.ClearMarks = [editor] {
        TEditHTML *e = editor();
        return e && e->ClearHighlights();
    };
    h.StopMarking = [editor] {
        TEditHTML *e = editor();
        return e && e->MarkingStopped();
    };
    h.SetStopMarking = [editor](bool stop) {
        if (TEditHTML *e = editor())
            e->SetStopMarking(stop);
    };
    h.HitsShown = [editor] {
        TEditHTML *e = editor();
        return e && e->HitsShown();
    };
    h.SetHitsShown = [editor](bool shown) {
        if (TEditHTML *e = editor())
            e->SetHitsShown(shown);
    };
    h.OpenText = [this](const std::string &path, const std::string &caption) { OpenText(path, caption); };
    // The tree pointer is copied now; FormCreate calls this only after m_treeWindows is set.
    TTreeNavigator *trees = m_treeWindows;
    h.TreeWindowExists = [trees] { return trees->TreeWindowExists(); };
    h.CreateTreeWindow = [trees] { trees->CreateTreeWindow(); };
    h.EnsureTreeWindow = [trees] { trees->EnsureTreeWindow(); };
    h.CurrentContents = [trees] { return trees->CurrentContents(); };
    h.SelectByIndex = [trees](int index) { trees->SelectByIndex(index); };
    h.ShowHelp = [this] { ExecuteCommand("showhelp"); };
    h.StartDemo = [this] { StartDemo(); };
    h.AttachWindow = [this](QWidget *window) { AttachWindow(window); };
    return h;
}

void TFormMain::ReopenSearch(int times) {
    // Stops early once FormDestroy has run or the search window has been deleted.
    for (int i = 0; i < times && m_search && !m_destroyed; ++i)
        m_search->ShowSearch();
}

// Both hosts share the tree and collection lookups and differ only in OpenText: history is true
// for the history menu and false for favourites.
TFavoriteHost TFormMain::EntryHost(bool history) {
    TFavoriteHost host;
    host.CollectionFolder = m_collection.CollectionFolder;
    TTreeNavigator *trees = m_treeWindows;
    host.EnsureTreeWindow = [trees] { trees->EnsureTreeWindow(); };
    host.FindByCommand = [trees](const std::string &command) { return trees->FindByCommand(command); };
    host.SetSection = [trees](int index) { trees->SetSection(index); };
    host.SectionCount = [trees] { return trees->SectionCount(); };
    host.SectionName = [trees](int index) { return trees->SectionName(index); };
    host.TextExists = [this](const std::string &path) { return m_collection.Exists(path); };
    if (history) {
        // The history opens in the first text window, which exists from the start on.
        host.OpenText = [this](const std::string &path) {
            // With an active window, the text loads straight into its viewer, bypassing OnOpenText
            // and the text controller's OpenText.
            if (TTextControl *w = m_textWindows->ActiveWindow())
                w->HtmlText()->LoadText(path);
            else
                OpenText(path, {});
        };
    } else {
        host.OpenText = [this](const std::string &path) { OpenText(path, {}); };
    }
    return host;
}

void TFormMain::OpenText(const std::string &path, const std::string &caption) {
    // The OnOpenText hook is told first, and it runs even when there is no text controller.
    if (OnOpenText)
        OnOpenText(path, caption);
    if (m_textWindows)
        m_textWindows->OpenText(path, caption);
}

TFormComments *TFormMain::Comments() const {
    // In this file m_comments is set only in ShowComments, always to a TFormComments. It is null
    // before the first show and after the window is deleted.
    return static_cast<TFormComments *>(m_comments.data());
}

void TFormMain::ShowComments() {
    // The comments window is created once and kept. Later calls only refresh its list and bring it
    // to the front.
    if (!m_comments) {
        auto *comments = new TFormComments(this, this, m_commentObservers, m_collection);
        comments->OnOpenComment = [this](const std::string &path, int number) {
            OpenText(path, {});
            raise();
            activateWindow();
            // A comment whose mark is lost has nowhere to scroll to: its text is shown.
            if (m_textWindows && !m_textWindows->ShowComment(number))
                m_textWindows->EditComment(number);
        };
        // Unlike OnOpenComment, the comment is placed before the main window is raised.
        comments->OnPlaceComment = [this](const std::string &path, int number) {
            OpenText(path, {});
            if (m_textWindows)
                m_textWindows->PlaceComment(number);
            raise();
            activateWindow();
        };
        m_comments = comments;
    }
    TFormComments *comments = Comments();
    comments->Refresh();
    comments->show();
    comments->raise();
    comments->activateWindow();
}

void TFormMain::changeEvent(QEvent *e) {
    TMSForm::changeEvent(e);
    // Each time the main window becomes active, focus returns to the tree, and a visible search
    // window is put back on top.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFormMain::FormActivate() {
    if (m_treeWindows)
        m_treeWindows->FocusTree();
    if (m_search && m_search->isVisible()) {
        m_search->raise();
        m_search->activateWindow();
    }
}

void TFormMain::PostCommand(QObject *mainWindow, const std::string &name) {
    // The event is queued, so the command runs later from mainWindow's event loop through event().
    QCoreApplication::postEvent(mainWindow, new TCommandEvent(name));
}

bool TFormMain::event(QEvent *e) {
    if (e->type() == TCommandEvent::kType) {
        ExecuteCommand(static_cast<TCommandEvent *>(e)->Name);
        return true;
    }
    return TMSForm::event(e);
}

bool TFormMain::eventFilter(QObject *watched, QEvent *e) {
    // The modal window that owned the help goes: the help stays, with the next modal window or alone.
    if (e->type() == QEvent::Hide && m_help && watched == m_help->parentWidget()) {
        QWidget *next = QApplication::activeModalWidget();
        HandHelpTo(next == watched ? nullptr : next);
    }
    if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto *w = static_cast<QWidget *>(watched);
        // Only keys aimed at widgets of this window are previewed; keys in other top-level windows
        // pass untouched.
        if (w->window() == this) {
            const auto *k = static_cast<QKeyEvent *>(e);
            // The modifiers are reduced to Shift, Ctrl and Alt, so extra flags such as the keypad
            // flag do not stop Ctrl+Alt+D from matching.
            const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if (k->key() == Qt::Key_F1) {
                ExecuteCommand("showhelp");
                return true;
            }
            if (k->key() == Qt::Key_D && mods == (Qt::ControlModifier | Qt::AltModifier)) {
                StartDemo();
                return true;
            }
            // The text's popup shortcuts act on the shown text wherever the focus is in the window;
            // in the text itself its editor runs them.
            TTextControl *text = m_textWindows ? m_textWindows->ActiveWindow() : nullptr;
            const QWidget *viewer = text ? text->HtmlText()->Viewer() : nullptr;
            // A modified key pressed outside the viewer, for example in the tree, is offered to
            // the text's shortcuts. Unmodified keys, and keys inside the viewer, are left alone.
            // If RunShortcut matches nothing, the key goes on normally.
            if (text && mods != Qt::NoModifier && w != viewer && !(viewer && viewer->isAncestorOf(w)) &&
                text->HtmlText()->RunShortcut(QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(k->key())))))
                return true;
        }
    }
    return TMSForm::eventFilter(watched, e);
}

void TFormMain::EndRun() {
    // close() runs closeEvent and FormDestroy, so the settings are written before the loop exits.
    if (isVisible())
        close();
    // Every loop ends, modal ones too; the window and the settings go as after a normal close.
    QCoreApplication::exit(0);
}

TDemo *TFormMain::Demo() const {
    return m_demo.data();
}

void TFormMain::StartDemo() {
    // Each press starts one more; they run side by side.
    m_demo = new TDemo(this, *m_treeWindows, m_search, *this, [this] { EndRun(); });
}

void TFormMain::ShowHelp() {
    ShowHelpTopic({});
}

void TFormMain::ShowHelpTopic(const QString &topic) {
    const auto path = core::ResolveDiskPath(m_collection.ProgramFolder, "help\\index.htm");
    // The message is parented to the active modal widget, if there is one, so that it appears
    // above it.
    if (!path) {
        platform::ShowMessage(platform::TMessageKind::Information,
                              texts::HelpNotFound(platform::QtPath(m_collection.ProgramFolder / "help" / "index.htm")),
                              QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this);
        return;
    }
    // Asked for from a modal window, the help becomes that window's own: above it and not blocked by it.
    QWidget *owner = QApplication::activeModalWidget();
    if (!m_help) {
        // The help is owned by the current modal widget, or by nothing when none is active.
        // WA_DeleteOnClose deletes it on close, which nulls m_help, so the next call builds a new
        // one.
        auto *browser = new QTextBrowser(owner);
        browser->setWindowFlags(Qt::Window);
        browser->setObjectName(QStringLiteral("HelpWindow"));
        browser->setAccessibleName(texts::HelpTitlePrefix() + QApplication::applicationDisplayName());
        browser->setAttribute(Qt::WA_DeleteOnClose);
        // Links are not handed to the system's browser.
        browser->setOpenExternalLinks(false);
        browser->setWindowTitle(texts::HelpTitlePrefix() + QApplication::applicationDisplayName());
        browser->resize(720, 560);
        m_help = browser;
    } else if (m_help->parentWidget() != owner) {
        HandHelpTo(owner);
    }
    auto *browser = static_cast<QTextBrowser *>(m_help.data());
    QUrl url = QUrl::fromLocalFile(platform::QtPath(*path));
    // For example, the topic "print" gives index.htm#print, which scrolls the page to that anchor.
    if (!topic.isEmpty())
        url.setFragment(topic);
    browser->setSource(url);
    browser->show();
    browser->raise();
    browser->activateWindow();
}

void TFormMain::HandHelpTo(QWidget *owner) {
    QWidget *help = m_help;
    // setParent hides the widget, so its visibility and geometry are saved beforehand and restored
    // afterwards.
    const bool shown = help->isVisible();
    const QRect place = help->geometry();
    help->setParent(owner, Qt::Window);
    help->setGeometry(place);
    if (shown)
        help->show();
}

void TFormMain::CloseHelpWindows() {
    const QString title = QApplication::applicationDisplayName();
    for (const QString &prefix : texts::HelpWindowPrefixes()) {
        // For each prefix, the last matching visible window is closed, up to 20 times. A window
        // that refuses to close is found again each round until the rounds run out.
        for (int round = 0; round < kHelpCloseRounds; ++round) {
            QWidget *found = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != this && w->isVisible() && w->windowTitle() == prefix + title)
                    found = w;
            if (!found)
                break;
            found->close();
        }
    }
}

void TFormMain::AttachWindow(QWidget *window) {
    // A window is added at most once. The list holds QPointers, so deleted windows become null and
    // are skipped in WindowMoved.
    if (window && !m_childForms.contains(window))
        m_childForms.append(window);
}

void TFormMain::DetachWindow(QWidget *window) {
    m_childForms.removeAll(window);
}

void TFormMain::moveEvent(QMoveEvent *e) {
    TMSForm::moveEvent(e);
    WindowMoved(pos());
}

void TFormMain::WindowMoved(const QPoint &newPos) {
    // For example, a move from (100,100) to (130,90) shifts the visible attached windows by
    // (30,-10). While the window is maximised or minimised nothing moves, but m_lastPos is still
    // updated, so returning to normal causes no jump.
    const QPoint delta = newPos - m_lastPos;
    m_lastPos = newPos;
    if (SkinWindowState() != wsNormal || delta.isNull())
        return;
    for (const QPointer<QWidget> &w : m_childForms)
        if (w && w->isVisible())
            w->move(w->pos() + delta);
}

QRect TFormMain::NormalPlace() const {
    if (SkinWindowState() == wsNormal)
        return QRect(pos(), size());
    // normalGeometry is the client area; subtracting the client's offset from the frame gives the
    // frame position that pos() reports. For example, a client at (108,131) in a frame at
    // (100,100) has an offset of (8,31).
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    return QRect(normal.topLeft() - frameOffset, normal.size());
}

int TFormMain::SkinWindowState() const {
    if (isMinimized())
        return wsMinimized;
    if (isMaximized())
        return wsMaximized;
    return wsNormal;
}

void TFormMain::SetSkinWindowState(int state) {
    switch (state) {
    case wsMaximized:
        setWindowState(Qt::WindowMaximized);
        break;
    case wsMinimized:
        setWindowState(Qt::WindowMinimized);
        break;
    // Any value other than maximised or minimised restores the normal state.
    default:
        setWindowState(Qt::WindowNoState);
        break;
    }
}

void TFormMain::closeEvent(QCloseEvent *e) {
    FormDestroy();
    TMSForm::closeEvent(e);
}

void TFormMain::FormDestroy() {
    // This returns at once after its first run, and always in a second instance.
    if (m_destroyed || m_anotherInstance)
        return;
    m_destroyed = true;
    if (StartLastWin()) {
        // ActiveIndex is at least 0 only while a text window is shown; otherwise the last text
        // already stored is kept.
        if (m_textWindows && m_textWindows->ActiveIndex() >= 0)
            m_settings.WriteString(core::names::kLastText, m_textWindows->ShownFileName());
        // The normal place, also when the window is maximised or minimised now: the window system
        // may not have restored it yet when the state changes, so it is taken as the window keeps it.
        const QRect normal = NormalPlace();
        // The placement, including the current state, is written before the state is reset to
        // normal here.
        core::WritePlacement(m_settings, {normal.x(), normal.y(), normal.width(), normal.height()}, SkinWindowState());
        setWindowState(Qt::WindowNoState);
    }
    CloseHelpWindows();
    // The options dialog's own clean-up runs last, after the help windows have been closed.
    if (m_options)
        m_options->FormDestroy();
}

} // namespace ui

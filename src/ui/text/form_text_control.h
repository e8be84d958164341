#pragma once
// Owner of the text windows. There is one in practice, the first text window, made when the first
// text is opened; every later text opens in it.
#include "ui/annotations/edit_html.h"

#include <QList>
#include <QObject>

#include <functional>
#include <string>

namespace ui {

class TCommandDispatcher;
class TTextControl;
class TTreeNavigator;

class TFormTextControl : public QObject {
    Q_OBJECT
public:
    // The text windows' viewers go beside the trees (on the main window when there is no tree
    // panel), their buttons onto the main panel; commands they do not handle go to the dispatcher.
    // Everything given must outlive the text windows.
    TFormTextControl(core::TCollection &collection, TCommandDispatcher &commands, TTreeNavigator &trees,
                     QWidget *mainPanel, QWidget *window);
    // The windows go before the editor group that their editors leave.
    ~TFormTextControl() override;

    // Opens a text path in the first text window (made on the tree panel when there is none), then
    // lets the queued events run. The caption is not used.
    void OpenText(const std::string &path, const std::string &caption = {});
    // 0 when the first text window exists, -1 otherwise.
    int ActiveIndex() const { return m_windows.isEmpty() ? -1 : 0; }
    TTextControl *ActiveWindow() const { return m_windows.isEmpty() ? nullptr : m_windows.first(); }
    const QList<TTextControl *> &TextWindows() const { return m_windows; }

    // "backtext" and "forwardtext": the first text window's viewer steps through its history.
    void BackText();
    void ForwardText();
    // "printtext" from elsewhere than the text window: the active window prints.
    void PrintText();
    // The options' "restore text defaults": every window's spin button goes to DefFontSize + 1 and
    // then to DefFontSize - 1, each step storing its position and redrawing every window.
    void RestoreTextDefaults();
    // Scrolls the active window to the mark of comment N of its document; false when it has none.
    bool ShowComment(int number);
    // Shows comment N of the active window's document in the comment window.
    bool EditComment(int number);
    // The next click into the active window's text places comment N again (its mark was lost).
    bool PlaceComment(int number);
    // File name without folder of the document in the first text window; empty when none.
    std::string ShownFileName() const;

    core::TCollection &Collection() const { return m_collection; }
    TEditorGroup &Editors() { return m_editors; }

    // What later parts of the reader do; empty until they are there.
    std::function<void(int section, const std::string &title, const std::string &fileName)> OnVisited;
    std::function<void(int idnf, int section, const std::string &fileName, const std::string &title)> OnAddFavorite;
    std::function<void(TTextControl *window)> OnPrintText;
    std::function<void(TTextControl *window)> OnPreviewText;
    std::function<void(TTextControl *window)> OnExportText;
    // A text window's search marks were taken out (the search window forgets its walk).
    std::function<void()> OnHighlightsCleared;

private:
    core::TCollection &m_collection;
    TCommandDispatcher &m_commands;
    TTreeNavigator &m_trees;
    QWidget *m_mainPanel;
    QWidget *m_window;
    TEditorGroup m_editors;
    QList<TTextControl *> m_windows;
};

} // namespace ui

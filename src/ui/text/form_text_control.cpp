/*
 * Keeps the list of text windows and routes the main window's text commands to the first of them.
 * OpenText makes that window on first use, on the tree navigator's text panel or else on the main
 * window, and every later call loads into it. Each command method does nothing, or returns false,
 * while no window exists.
 */
#include "ui/text/form_text_control.h"

#include "core/collection/collection.h"
#include "core/viewer/viewer_paths.h"

#include "platform/html_viewer.h"

#include "ui/annotations/edit_html.h"
#include "ui/text/html_text.h"
#include "ui/text/text_control.h"
#include "ui/tree/tree_navigator.h"

#include <QCoreApplication>

namespace ui {

TFormTextControl::TFormTextControl(core::TCollection &collection, TCommandDispatcher &commands, TTreeNavigator &trees,
                                   QWidget *mainPanel, QWidget *window)
    : QObject(window), m_collection(collection), m_commands(commands), m_trees(trees), m_mainPanel(mainPanel),
      m_window(window), m_editors(collection) {
    setObjectName(QStringLiteral("FormTextControl"));
}

TFormTextControl::~TFormTextControl() {
    // Deleting the windows here, in the body, runs before m_editors is destroyed; left to the
    // QObject parent they would only go after every member, the editor group included.
    qDeleteAll(m_windows);
    m_windows.clear();
}

void TFormTextControl::OpenText(const std::string &path, const std::string &) {
    if (m_windows.isEmpty()) {
        QWidget *parent = m_trees.TextPanel();
        m_windows.append(
            new TTextControl(this, m_commands, m_trees, m_mainPanel, m_collection, parent ? parent : m_window));
    }
    m_windows.first()->HtmlText()->LoadText(path);
    QCoreApplication::processEvents();
}

void TFormTextControl::BackText() {
    if (TTextControl *w = ActiveWindow())
        w->HtmlText()->Viewer()->GoBack();
}

void TFormTextControl::ForwardText() {
    if (TTextControl *w = ActiveWindow())
        w->HtmlText()->Viewer()->GoForward();
}

void TFormTextControl::PrintText() {
    if (TTextControl *w = ActiveWindow())
        w->PrintDirect();
}

void TFormTextControl::RestoreTextDefaults() {
    for (TTextControl *w : m_windows) {
        TEditHTML *editor = w->Annotations();
        // With DefFontSize 12 the spin passes through 13 and ends at 11.
        editor->SetSpinPosition(m_collection.Options.DefFontSize + 1);
        editor->SetSpinPosition(m_collection.Options.DefFontSize - 1);
    }
}

bool TFormTextControl::ShowComment(int number) {
    TTextControl *w = ActiveWindow();
    return w && w->Annotations()->ShowComment(number);
}

bool TFormTextControl::EditComment(int number) {
    TTextControl *w = ActiveWindow();
    return w && w->Annotations()->EditComment(number);
}

bool TFormTextControl::PlaceComment(int number) {
    TTextControl *w = ActiveWindow();
    return w && w->Annotations()->PlaceCommentAgain(number);
}

std::string TFormTextControl::ShownFileName() const {
    if (TTextControl *w = ActiveWindow())
        return std::string(core::FileNameOf(w->HtmlText()->Viewer()->CurrentFile()));
    return {};
}

} // namespace ui

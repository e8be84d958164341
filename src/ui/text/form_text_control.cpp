#include "ui/text/form_text_control.h"

#include "core/collection/collection.h"
#include "core/viewer/viewer_paths.h"

#include "platform/html_viewer.h"

#include "ui/annotations/edit_html.h"
#include "ui/main/form_main.h"
#include "ui/text/html_text.h"
#include "ui/text/text_control.h"
#include "ui/tree/form_tree_control.h"
#include "ui/tree/tree_list.h"

#include <QCoreApplication>

namespace ui {

TFormTextControl::TFormTextControl(TFormMain *main, core::TCollection &collection)
    : QObject(main), m_main(main), m_collection(collection), m_editors(collection) {
    setObjectName(QStringLiteral("FormTextControl"));
}

TFormTextControl::~TFormTextControl() {
    qDeleteAll(m_windows);
    m_windows.clear();
}

void TFormTextControl::OpenText(const std::string &path, const std::string &) {
    if (m_windows.isEmpty()) {
        TFormTreeControl *trees = m_main->TreeWindows();
        if (trees && !trees->TreeList())
            trees->CreateTreeWindow();
        QWidget *parent = trees && trees->TreeList() ? trees->TreeList()->TreeParent() : nullptr;
        m_windows.append(new TTextControl(this, m_main, m_collection, parent ? parent : m_main));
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

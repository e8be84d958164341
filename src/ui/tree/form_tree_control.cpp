#include "ui/tree/form_tree_control.h"

#include "ui/main/form_main.h"
#include "ui/text/busy_cursor.h"
#include "ui/tree/tree_control.h"
#include "ui/tree/tree_list.h"

#include <QApplication>

namespace ui {

TFormTreeControl::TFormTreeControl(TFormMain *main, core::TCollection &collection)
    : QObject(main), m_main(main), m_collection(collection) {
    setObjectName(QStringLiteral("FormTreeControl"));
}

TFormTreeControl::~TFormTreeControl() {
    // The controller writes its button states as it goes; the list goes first, it uses the panels.
    delete m_list;
    delete m_control;
}

void TFormTreeControl::CreateTreeWindow() {
    if (m_control)
        return;
    m_control = new TTreeControl(m_main, m_collection, nullptr);
    m_list = new TTreeList(m_main, m_collection, m_control, nullptr);
    m_control->SetTreeList(m_list);
    m_list->OnOpenText = [this](const std::string &path, const std::string &caption) {
        if (OnOpenText)
            OnOpenText(path, caption);
    };
    for (auto *b : m_control->SpeedButtons())
        if (b->isChecked())
            m_main->ExecuteCommand(b->Action);
    for (auto *b : m_control->RadioButtons())
        if (b->isChecked())
            m_main->ExecuteCommand(b->Action);
}

void TFormTreeControl::EnsureTreeWindow() {
    TBusyScope busy;
    CreateTreeWindow();
    m_control->SetShown(true);
}

void TFormTreeControl::ShowTextWindow() {
    TBusyScope busy;
    CreateTreeWindow();
    if (m_control->Shown())
        return;
    m_control->SetShown(true);
    m_list->OpenFocused();
}

} // namespace ui

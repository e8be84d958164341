#pragma once
// Owner of the tree window: makes it on first demand and shows it.
#include <QObject>

#include <functional>
#include <string>

namespace core {
class TCollection;
}

namespace ui {

class TFormMain;
class TTreeControl;
class TTreeList;

class TFormTreeControl : public QObject {
    Q_OBJECT
public:
    TFormTreeControl(TFormMain *main, core::TCollection &collection);
    ~TFormTreeControl() override;

    // "showtext": makes the tree window if needed; the first time it is shown, opens the focused
    // entry (the first when none is focused).
    void ShowTextWindow();
    // The same without opening a text.
    void EnsureTreeWindow();
    // Builds the controls and the trees, then replays the down speed buttons and checked radio
    // buttons.
    void CreateTreeWindow();

    TTreeControl *TreeControl() const { return m_control; }
    TTreeList *TreeList() const { return m_list; }

    // Where an opened entry goes (the text windows).
    std::function<void(const std::string &path, const std::string &caption)> OnOpenText;

private:
    TFormMain *m_main;
    core::TCollection &m_collection;
    TTreeControl *m_control = nullptr;
    TTreeList *m_list = nullptr;
};

} // namespace ui

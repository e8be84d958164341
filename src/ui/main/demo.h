#pragma once
// The hidden demonstration of Ctrl+Alt+D: a script on a timer that opens the tree and text windows,
// walks through the contents, runs a search, opens two results and ends the program.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace ui {

class TCommandDispatcher;
class TFormSearch;
class TTreeNavigator;

class TDemo : public QObject {
    Q_OBJECT
public:
    // Starts the script at once. It walks the trees, runs the search window (may be null), sends
    // "showfind" to the dispatcher and, at its end, calls endRun; owner owns it.
    TDemo(QObject *owner, TTreeNavigator &trees, TFormSearch *search, TCommandDispatcher &commands,
          std::function<void()> endRun);

    // The search word of step 6: it occurs in the sample collection's texts.
    static QString SearchWord();
    static constexpr int kStepMs = 1000;
    static constexpr int kLastStep = 10;

    int Step() const { return m_step; }
    // One tick of the timer: runs the current step and counts it.
    void Tick();
    QTimer &Timer() { return m_timer; }
    // Step 10: ends the program as closing its window does. Tests put their own here.
    std::function<void()> OnTerminate;

private:
    void RunStep(int step);
    void PressTreeButton(int index);
    void SelectEntry(int index);
    void OpenResultLine();
    void Terminate();

    TTreeNavigator &m_trees;
    QPointer<TFormSearch> m_search;
    TCommandDispatcher &m_commands;
    std::function<void()> m_endRun;
    QTimer m_timer;
    int m_step = 0;
};

} // namespace ui

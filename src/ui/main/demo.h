#pragma once
// The hidden demonstration of Ctrl+Alt+D: a script on a timer that opens the tree and text windows,
// walks through the contents, runs a search, opens two results and ends the program.
#include <QObject>
#include <QTimer>

#include <functional>

namespace ui {

class TFormMain;

class TDemo : public QObject {
    Q_OBJECT
public:
    // Starts the script at once. The main window owns it.
    explicit TDemo(TFormMain *main);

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

    TFormMain *m_main;
    QTimer m_timer;
    int m_step = 0;
};

} // namespace ui

#include "ui/main/demo.h"

#include "ui/controls/command_dispatcher.h"
#include "ui/search/form_search.h"
#include "ui/tree/tree_navigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>

#include <algorithm>

namespace ui {
namespace {

// As a click does: the search window's scope rules run on clicks.
void SetChecked(QCheckBox *box, bool on) {
    if (box->isChecked() != on)
        box->click();
}

} // namespace

TDemo::TDemo(QObject *owner, TTreeNavigator &trees, TFormSearch *search, TCommandDispatcher &commands,
             std::function<void()> endRun)
    : QObject(owner), m_trees(trees), m_search(search), m_commands(commands), m_endRun(std::move(endRun)) {
    setObjectName(QStringLiteral("Demo"));
    // There is no media to play: the player of the original script is left out.
    QCoreApplication::processEvents();
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, &TDemo::Tick);
    m_timer.start();
}

QString TDemo::SearchWord() {
    return QStringLiteral("исследование");
}

void TDemo::Tick() {
    const int step = m_step++;
    if (step > kLastStep) {
        m_timer.stop();
        return;
    }
    RunStep(step);
}

void TDemo::RunStep(int step) {
    TFormSearch *search = m_search.data();
    switch (step) {
    case 0:
        m_trees.ShowTextWindow();
        PressTreeButton(0);
        break;
    case 1:
        SelectEntry(100);
        break;
    case 2:
        SelectEntry(200);
        break;
    case 3:
        PressTreeButton(1);
        SelectEntry(400);
        break;
    case 6:
        if (!search)
            break;
        // The search window is modal: it is shown from an event of its own, so that this timer
        // goes on ticking inside its loop; the search starts once the window is up.
        QTimer::singleShot(0, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (TFormSearch *s = m_search.data()) {
                    SetChecked(s->ScopeAllTexts, true);
                    s->QueryEdit->setText(SearchWord());
                    s->RunSearch();
                }
            });
            m_commands.ExecuteCommand("showfind");
        });
        break;
    case 7:
    case 9:
        OpenResultLine();
        break;
    case 8:
        if (search) {
            search->raise();
            search->activateWindow();
            SetChecked(search->ScopeAllTexts, false);
            search->RunSearch();
        }
        break;
    case kLastStep:
        Terminate();
        break;
    default:
        break;
    }
}

void TDemo::PressTreeButton(int index) {
    if (QAbstractButton *b = m_trees.Button(index))
        b->click();
}

void TDemo::SelectEntry(int index) {
    m_trees.SelectByIndex(index);
}

void TDemo::OpenResultLine() {
    TFormSearch *search = m_search.data();
    if (!search || !search->ResultList->model())
        return;
    const int count = search->ResultList->model()->rowCount();
    if (count == 0)
        return;
    const int line = std::min(5, count - 1);
    search->ResultList->setCurrentIndex(search->ResultList->model()->index(line, 0));
    search->OpenResult(line);
}

void TDemo::Terminate() {
    if (OnTerminate) {
        OnTerminate();
        return;
    }
    if (TFormSearch *search = m_search.data(); search && search->isVisible())
        search->close();
    if (m_endRun)
        m_endRun();
}

} // namespace ui

#pragma once
// The program's thin control classes: each carries what the layout record gave it (its four
// bounds numbers and the command it sends) so that its controller can place it and read the
// command back on a click.
#include "core/layout/rdata.h"

#include <QAction>
#include <QEventLoop>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include <string>

namespace ui {

// Bounds as left, top, width, height.
struct TControlBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// A window of the program. ShowModal() runs it as a modal window and returns its result.
class TMSForm : public QWidget {
    Q_OBJECT
public:
    explicit TMSForm(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::Window);

    enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };
    int ShowModal();
    // Ends a modal run with that result and hides the window.
    void CloseModal(int result);
    int ModalResult() const { return m_modalResult; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QEventLoop *m_loop = nullptr;
    int m_modalResult = mrNone;
};

class TMSeSkinButton : public QToolButton {
    Q_OBJECT
public:
    explicit TMSeSkinButton(QWidget *parent = nullptr);
    TControlBounds Bounds;
    std::string Action; // Windows-1251 command name
};

class TMSeSkinSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TMSeSkinSpeedButton(QWidget *parent = nullptr);
    TControlBounds Bounds;
    std::string Action;
    int Group = 0;
};

class TMSeSkinRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TMSeSkinRadioButton(QWidget *parent = nullptr);
    TControlBounds Bounds;
    std::string Action;
};

class TMSeSkinPanel : public QFrame {
    Q_OBJECT
public:
    explicit TMSeSkinPanel(QWidget *parent = nullptr);
    // Left, top, right, bottom.
    core::TLayoutBounds Rect;
    uint8_t Align = core::kAlignNone;
};

class TMSeSkinItem : public QAction {
    Q_OBJECT
public:
    explicit TMSeSkinItem(const QString &text, QObject *parent = nullptr);
    int Tag = 0;
    std::string Data; // the command name or the owner's data
};

class TMSeSkinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMSeSkinEdit(QWidget *parent = nullptr);
    TControlBounds Bounds;
};

// Up and down arrows around a position, as the font size control uses them.
class TMSeSkinSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TMSeSkinSpinButton(QWidget *parent = nullptr);
    TControlBounds Bounds;

    int Position() const { return m_position; }
    // Emits PositionChanged when the value changes.
    void SetPosition(int position);
    void SetRange(int minimum, int maximum);
    int Minimum() const { return m_min; }
    int Maximum() const { return m_max; }

signals:
    void PositionChanged(int position);

private:
    int m_position = 0;
    int m_min = 0;
    int m_max = 100;
};

TControlBounds BoundsOf(const core::TLayoutBounds &b);
// A panel spans its rectangle; every other control takes left, top, width, height.
void ApplyBounds(QWidget *control, const TControlBounds &b);
void ApplyRect(TMSeSkinPanel *panel);

} // namespace ui

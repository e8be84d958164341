#pragma once
// "Идти на страницу": a page number edit with a spin button beside it (from 1 to the page count),
// OK and Cancel. Typing moves the spin position; text that is no number is refused with
// "Пожалуйста, вводите числа." and the edit emptied.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {

// A spin button without an edit of its own: up and down arrows over a position.
class TSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TSpinButton(QWidget *parent = nullptr);

    int Position() const { return m_position; }
    // Clamped to minimum..maximum; emits PositionChanged when it moves.
    void SetPosition(int position);
    int Minimum() const { return m_min; }
    int Maximum() const { return m_max; }
    void SetRange(int minimum, int maximum);
    QToolButton *UpButton() const { return m_up; }
    QToolButton *DownButton() const { return m_down; }

signals:
    void PositionChanged(int position);

private:
    QToolButton *m_up;
    QToolButton *m_down;
    int m_position = 1;
    int m_min = 1;
    int m_max = 1;
};

class TGoPageForm : public QDialog {
    Q_OBJECT
public:
    // currentIndex: the page shown, from 0.
    TGoPageForm(QWidget *parent, int currentIndex, int pageCount);

    QLineEdit *PageNum() const { return m_edit; }
    TSpinButton *Spin() const { return m_spin; }
    QPushButton *OkButton() const { return m_ok; }
    QString PageText() const;

private:
    void EditChanged(const QString &text);

    QLineEdit *m_edit;
    TSpinButton *m_spin;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace ui

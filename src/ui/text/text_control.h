#pragma once
// A text window: its buttons, speed buttons, font size edit and spin button from the layout (they
// sit on the main window's panel), its viewer part and its annotation editor.
#include "ui/controls/share_types.h"

#include <QList>
#include <QObject>

#include <string>

namespace core {
class TCollection;
}

namespace ui {

class TCommandDispatcher;
class TEditHTML;
class TFormTextControl;
class THtmlText;
class TTreeNavigator;

class TTextControl : public QObject {
    Q_OBJECT
public:
    // parent: the window the viewer goes into (the tree panel); mainPanel: where the buttons and the
    // size controls sit (null: on the window's own hidden panel). Commands the window does not
    // handle go to the dispatcher; the trees are kept in step with the text.
    TTextControl(TFormTextControl *owner, TCommandDispatcher &commands, TTreeNavigator &trees, QWidget *mainPanel,
                 const core::TCollection &collection, QWidget *parent);

    TMSeSkinPanel *ButtonPanel() const { return m_panel; }
    const QList<TMSeSkinButton *> &Buttons() const { return m_buttons; }
    const QList<TMSeSkinSpeedButton *> &SpeedButtons() const { return m_speedButtons; }
    TMSeSkinEdit *SizeEdit() const { return m_sizeEdit; }
    TMSeSkinSpinButton *SizeSpin() const { return m_sizeSpin; }
    THtmlText *HtmlText() const { return m_htmlText; }
    TEditHTML *Annotations() const { return m_annotations; }
    TFormTextControl *Owner() const { return m_owner; }

    // What a button or speed button with this command does; control: the one pressed (its
    // rectangle goes to the dispatcher), or none.
    void RunButtonCommand(const std::string &command, QWidget *control);

    // A command the window handles itself (favourites, print, preview, export, copy); false for
    // any other, which goes to the dispatcher.
    bool RunOwnCommand(const std::string &command);

    // The text window's own commands.
    void AddToFavorites();
    void PrintDirect();
    void PreviewText();
    void ExportText();
    void CopyText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ButtonClick();

    TFormTextControl *m_owner;
    TCommandDispatcher &m_commands;
    TTreeNavigator &m_trees;
    TMSeSkinPanel *m_panel = nullptr;
    QList<TMSeSkinButton *> m_buttons;
    QList<TMSeSkinSpeedButton *> m_speedButtons;
    TMSeSkinEdit *m_sizeEdit = nullptr;
    TMSeSkinSpinButton *m_sizeSpin = nullptr;
    THtmlText *m_htmlText = nullptr;
    TEditHTML *m_annotations = nullptr;
};

} // namespace ui

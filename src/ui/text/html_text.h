#pragma once
// The viewer part of a text window: the HTML viewer in the tree panel, its popup menu, the note
// ranges of the document shown, and the history handler that keeps the contents tree in step.
#include "core/text_window/link_file.h"

#include "ui/controls/share_types.h"

#include <QList>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <string>

namespace platform {
class THtmlViewer;
}

namespace core {
class TCollection;
}

namespace ui {

class TCommandDispatcher;
class TTextControl;
class TTreeNavigator;

class THtmlText : public QObject {
    Q_OBJECT
public:
    // Builds the viewer from the texthtml record and the menu from the textpopup record (the first
    // of each kind counts). Popup commands that the text window does not handle go to the
    // dispatcher; a new title focuses its entry in the trees.
    THtmlText(TTextControl *owner, TCommandDispatcher &commands, TTreeNavigator &trees,
              const core::TCollection &collection, QWidget *parent);

    platform::THtmlViewer *Viewer() const { return m_viewer; }
    // The texthtml record's margins (left, top, right, bottom).
    QRect ViewerBounds;
    QMenu *PopupMenu() const { return m_popup; }
    const QList<TMSeSkinItem *> &PopupItems() const { return m_items; }
    // Runs the popup entry whose shortcut was pressed somewhere else in the main window; copying
    // stays with the control that has the focus. False when no entry has that shortcut.
    bool RunShortcut(const QKeySequence &pressed);
    const core::TNoteRanges &NoteRanges() const { return m_noteRanges; }
    int HoverRange() const { return m_hoverRange; }
    QTimer *HoverTimer() const { return m_hoverTimer; }
    const std::string &LastTitle() const { return m_lastTitle; }
    // The note shown as a tooltip after the hover time; empty when none is up.
    const QString &ShownNote() const { return m_shownNote; }

    // Opens a text path: "file" or "file=scroll" relative to the program folder.
    void LoadText(const std::string &path);

    void HistoryChange();
    void MouseMove(const QPoint &viewportPoint);
    void RightClick(const QPoint &globalPoint, const QString &pictureSource, const QString &pictureAlt);
    void PopupClick(TMSeSkinItem *item);

private:
    void HoverTimerFired();
    void MarkLinkUnderMouse(const QPoint &viewportPoint);

    TTextControl *m_owner;
    TCommandDispatcher &m_commands;
    TTreeNavigator &m_trees;
    const core::TCollection &m_collection;
    platform::THtmlViewer *m_viewer = nullptr;
    QMenu *m_popup = nullptr;
    QList<TMSeSkinItem *> m_items;
    core::TNoteRanges m_noteRanges;
    std::string m_notesOf; // the file whose note ranges are loaded
    int m_hoverRange = -1;
    QPoint m_hoverPoint;
    QTimer *m_hoverTimer = nullptr;
    std::string m_lastTitle;
    QString m_shownNote;
    int m_linkStart = -1;
    bool m_loading = false;
};

} // namespace ui

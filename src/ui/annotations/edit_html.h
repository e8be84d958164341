#pragma once
// The annotation editor of a text window. For now it keeps the HTML source of the shown document,
// opens documents with the look they take (contents pages their fixed one, every other document
// the reader's text defaults), and serves the display settings: text colour, background colour
// and font size. Comments and search marks join it later.
#include "core/text_window/view_settings.h"

#include "ui/controls/share_types.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace platform {
class THtmlViewer;
}

namespace core {
class TCollection;
struct TGeneralOptions;
} // namespace core

namespace ui {

class TEditHTML;
class TFormMain;

// The editors of every text window: a change of the view settings redraws them all.
class TEditorGroup {
public:
    explicit TEditorGroup(core::TGeneralOptions &options) : Options(options) {}

    core::TGeneralOptions &Options;

    void Add(TEditHTML *editor) { m_editors.append(editor); }
    void Remove(TEditHTML *editor) { m_editors.removeAll(editor); }
    const QList<TEditHTML *> &Editors() const { return m_editors; }
    // Every spin button and size edit shows DefFontSize, and every document is redrawn.
    void ApplyViewSettings();
    // While ApplyViewSettings moves the spin buttons: those moves are no changes of the user's.
    bool Applying() const { return m_applying; }

private:
    QList<TEditHTML *> m_editors;
    bool m_applying = false;
};

class TEditHTML : public QObject {
    Q_OBJECT
public:
    // Takes over the clicks of the buttons "insertcomment", "setcolortext" and "setcolorfon", of the
    // popup entry "delcomment", and the size edit and spin button (each may be missing).
    // group: the editors of all text windows (it must outlive this one); it also carries the options.
    TEditHTML(QObject *owner, TEditorGroup &group, TFormMain *main, platform::THtmlViewer *viewer,
              const QList<TMSeSkinItem *> &popupItems, TMSeSkinEdit *sizeEdit, TMSeSkinSpinButton *sizeSpin,
              const QList<TMSeSkinButton *> &buttons);
    ~TEditHTML() override;

    platform::THtmlViewer *FrameViewer = nullptr;
    TMSeSkinButton *BtnComm = nullptr;
    TMSeSkinButton *BtnColorFont = nullptr;
    TMSeSkinButton *BtnColorBack = nullptr;
    TMSeSkinItem *DelComm = nullptr;
    TMSeSkinSpinButton *SizeSpinButton = nullptr;
    TMSeSkinEdit *SizeEdit = nullptr;

    bool CommentMode = false;
    bool StopMarking = false;
    std::string Source;      // the HTML source of the shown document
    std::string CurrentFile; // its program path

    // Loads the document with the look it takes; false when the viewer cannot read it (the shown
    // document then stays).
    bool OpenDocument(const std::string &path);
    // Adopts the viewer's current document: its source and its file.
    void TakeUpDocument();
    // Shows Source in the viewer with the current defaults, keeping the scroll position.
    void RenderSource();
    // Sets the viewer's defaults and the annotation controls for a document that the viewer now
    // shows (also one reached through a link).
    void ApplyDocumentLook(const std::string &path);

    // Every text window: spin button and size edit show DefFontSize, and the document is redrawn.
    void ApplyViewSettings() { m_group.ApplyViewSettings(); }
    TEditorGroup &Group() const { return m_group; }

    void BtnColorFontClick();
    void BtnColorBackClick();
    void BtnCommClick();
    // A new spin button position: 8 to 48 becomes DefFontSize, any other is refused; either way
    // ApplyViewSettings runs.
    void SizeSpinChange(int position);
    // Moves the spin button and runs its change even when it already stands there.
    void SetSpinPosition(int position);
    void SizeEditChange();
    void SizeEditDone();

    // The colour dialog; tests put their own answer here. nullopt: cancelled.
    std::function<std::optional<QColor>(const QColor &initial, const QString &title)> ChooseColor;
    // The comment commands of the comment issue.
    std::function<void()> OnDelComment;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetViewerDefaults(const core::TViewSettings &settings);
    bool ViewerKeyDown(QKeyEvent *event);
    void SetAnnotationControlsEnabled(bool enabled);

    TEditorGroup &m_group;
    core::TGeneralOptions &m_options;
    TFormMain *m_main;
    QList<TMSeSkinItem *> m_popupItems;
    bool m_inSpinChange = false;
};

} // namespace ui

#pragma once
// The preview's toolbar glyphs and its five cursors, drawn in code.
#include <QCursor>
#include <QIcon>

namespace ui {

enum class TPreviewGlyph {
    Print,
    Portrait,
    Landscape,
    FirstPage,
    PrevPage,
    NextPage,
    LastPage,
    GoToPage,
    FitPage,
    FitWidth,
    RestoreZoom,
    PrintZoomTool,
    ViewZoomTool,
    Hand,
    OnePage,
    TwoPages,
    PageNumbers,
    Help,
    Close
};

QIcon PreviewGlyph(TPreviewGlyph glyph);

// The cursors by their registered numbers: ZOOM 140, ZOOM_IN 141, ZOOM_OUT 142, HAND_OPENED 143,
// HAND_CLOSED 144; any other number is the normal arrow.
enum TPreviewCursor {
    crNormal = 0,
    crZoom = 140,
    crZoomIn = 141,
    crZoomOut = 142,
    crHandOpened = 143,
    crHandClosed = 144
};
QCursor PreviewCursor(int id);

} // namespace ui

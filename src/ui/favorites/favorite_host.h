#pragma once
// What the favourites and the history need of the rest of the reader to go to an entry and to
// name its section. The main window fills it; every member may stay empty (tests leave out what
// they do not watch).
#include <QString>

#include <functional>
#include <string>

class QAbstractButton;

namespace ui {

struct TFavoriteHost {
    // Windows-1251, with its trailing separator: a file name appended to it is a text path.
    std::string CollectionFolder;
    // The contents tree window exists and is shown; no text is opened.
    std::function<void()> EnsureTreeWindow;
    // The tree window's button or radio button with this command ("showtree" + number), or none.
    std::function<QAbstractButton *(const std::string &command)> FindByCommand;
    // Makes a section index current without opening a text.
    std::function<void(int index)> SetSection;
    // Opens a text path ("file" or "file=scroll"): the favourites through the text windows' owner,
    // the history in the first text window.
    std::function<void(const std::string &textPath)> OpenText;
    // Sections of the collection; an entry outside 0 .. count-1 opens nothing.
    std::function<int()> SectionCount;
    // Name of a section, shown as its entries' tooltip.
    std::function<QString(int index)> SectionName;
    // Whether the archive (or the disk beside it) holds a path (Windows-1251, no scroll part).
    std::function<bool(const std::string &path)> TextExists;
};

} // namespace ui

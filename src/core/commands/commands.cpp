/*
 * Turns command names into actions for the dispatcher, the text window and the tree window. Every
 * comparison goes through SameCommand, so case is ignored. ClassifyCommand tests its names in the
 * dispatcher's order, and that order decides which match wins.
 */
#include "core/commands/commands.h"

#include "core/layout/layout_fields.h"

#include <utility>

namespace core {

TTextCommand ClassifyTextCommand(std::string_view name) {
    // Each name here is distinct and matched whole, so the table's order does not change the
    // result.
    static constexpr std::pair<std::string_view, TTextCommand> kTable[] = {
        {"appendtofavorite", TTextCommand::AppendToFavorite},
        {"printtext", TTextCommand::PrintText},
        {"previewtext", TTextCommand::PreviewText},
        {"exporttext", TTextCommand::ExportText},
        {"copytext", TTextCommand::CopyText},
    };
    for (const auto &[command, kind] : kTable)
        if (SameCommand(name, command))
            return kind;
    return TTextCommand::None;
}

TTreeCommand ClassifyTreeCommand(std::string_view name) {
    if (SameCommand(name, "treecollaps"))
        return TTreeCommand::Collapse;
    if (SameCommand(name, "treeexpand"))
        return TTreeCommand::Expand;
    return TTreeCommand::None;
}

TCommandMatch ClassifyCommand(std::string_view name) {
    struct Entry {
        std::string_view Name;
        TDispatch Kind;
    };
    static constexpr Entry kBefore[] = {
        {"showhelp", TDispatch::ShowHelp},       {"showtext", TDispatch::ShowText},
        {"showfind", TDispatch::ShowFind},       {"showoptions", TDispatch::ShowOptions},
        {"showinfo", TDispatch::ShowInfo},       {"showabout", TDispatch::ShowAbout},
        {"nextchapter", TDispatch::NextChapter}, {"prevchapter", TDispatch::PrevChapter},
    };
    static constexpr Entry kAfter[] = {
        {"showfonttreetext", TDispatch::ShowFontTreeText},
        {"backtext", TDispatch::BackText},
        {"forwardtext", TDispatch::ForwardText},
        {"showhistory", TDispatch::ShowHistory},
        {"showfavorite", TDispatch::ShowFavorite},
        {"deletefromfavorite", TDispatch::DeleteFromFavorite},
        {"printtext", TDispatch::PrintText},
        {"titulwizard", TDispatch::TitulWizard},
        {"showcomments", TDispatch::ShowComments},
    };
    // Exact names in kBefore are tested before the "showtree" substring test.
    for (const Entry &e : kBefore)
        if (SameCommand(name, e.Name))
            return {e.Kind, 0};
    const std::string lower = AsciiLowerCase(name);
    // The substring test runs on a lower-cased copy and before kAfter, so "ShowTree2" and any
    // longer name holding "showtree" become ShowTree.
    if (lower.find("showtree") != std::string::npos)
        return {TDispatch::ShowTree, ReadNumberAt(name, 1)};
    for (const Entry &e : kAfter)
        if (SameCommand(name, e.Name))
            return {e.Kind, 0};
    // An unmatched name gives None with Number 0.
    return {};
}

} // namespace core

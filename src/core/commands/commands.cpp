#include "core/commands/commands.h"

#include "core/layout/layout_fields.h"

#include <utility>

namespace core {
namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        c = Lower(c);
    return out;
}

} // namespace

TTextCommand ClassifyTextCommand(std::string_view name) {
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

bool SameCommand(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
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
    };
    for (const Entry &e : kBefore)
        if (SameCommand(name, e.Name))
            return {e.Kind, 0};
    const std::string lower = LowerAscii(name);
    if (lower.find("showtree") != std::string::npos)
        return {TDispatch::ShowTree, ReadNumberAt(name, 1)};
    for (const Entry &e : kAfter)
        if (SameCommand(name, e.Name))
            return {e.Kind, 0};
    return {};
}

} // namespace core

// quill: the archive and collection tool. The same core code paths the reader uses.
#include "commands.h"

#include "core/archive/archive_writer.h"
#include "core/archive/fileinput.h"
#include "core/text/codepage.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>

namespace quill {

int CmdIndex(const TArgs &args);
int CmdSearch(const TArgs &args);

namespace {

const TCommand kCommands[] = {
    {"pack", "SRC_DIR OUT.dat", "pack a folder tree into an archive (names UTF-8 on disk)", CmdPack},
    {"ls", "ARCHIVE", "list the file members: path, TAB, unpacked size", CmdLs},
    {"cat", "ARCHIVE PATH", "write one member's bytes to stdout", CmdCat},
    {"recode", "SRC_DIR DST_DIR", "copy a tree, converting .htm .html .txt .css .lst from UTF-8 to Windows-1251",
     CmdRecode},
    {"index", "[--out DIR] PROGRAM_DIR",
     "build the collection's keyword and file indexes into its collection folder (under DIR when given)", CmdIndex},
    {"search", "[--all-words | --phrase] [--whole-word] [--match-case] [--contents SECTION_NUMBER] PROGRAM_DIR QUERY",
     "search the collection's texts through its indexes, or one section's contents, for any or all words or the "
     "whole phrase; prints reference TAB title",
     CmdSearch},
};

const TCommand *FindCommand(std::string_view name) {
    for (const auto &c : kCommands)
        if (name == c.Name)
            return &c;
    return nullptr;
}

void PrintHelp(std::ostream &out) {
    out << "usage: quill COMMAND ARGS...\n\ncommands:\n";
    for (const auto &c : kCommands)
        out << "  " << c.Name << " " << c.Usage << "\n      " << c.Summary << "\n";
}

} // namespace

int Fail(const std::string &utf8Message) {
    std::cerr << "quill: " << utf8Message << "\n";
    return 1;
}

int UsageError(const std::string &commandName) {
    const TCommand *c = FindCommand(commandName);
    std::cerr << "usage: quill " << commandName << " " << (c ? c->Usage : "") << "\n";
    return 2;
}

std::filesystem::path ArgPath(const std::string &arg) {
    return std::filesystem::path(arg);
}

std::string PathText(const std::filesystem::path &path) {
    const std::u8string u8 = path.u8string();
    return {reinterpret_cast<const char *>(u8.data()), u8.size()};
}

std::unique_ptr<core::TCollection> OpenProgramCollection(const std::string &arg) {
    core::TOpenOptions options;
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        options.DataFolder = xdg;
    else if (const char *home = std::getenv("HOME"); home && *home)
        options.DataFolder = std::filesystem::path(home) / ".local" / "share";
    std::error_code ec;
    options.SystemTemp = std::filesystem::temp_directory_path(ec);
    return core::OpenCollection(ArgPath(arg), options);
}

void TStderrMessages::Message(core::TMessageKind, const std::string &text) {
    std::cerr << ForTerminal(text) << "\n";
}

std::string TStderrMessages::ForTerminal(const std::string &text) {
    std::string utf8 = core::Cp1251ToUtf8(text);
    for (size_t p = utf8.find("\n\r"); p != std::string::npos; p = utf8.find("\n\r", p + 1))
        utf8.erase(p + 1, 1);
    return utf8;
}

} // namespace quill

int main(int argc, char **argv) {
    using namespace quill;
    const TArgs args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) {
        PrintHelp(std::cerr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(std::cout);
        return 0;
    }
    const TCommand *command = FindCommand(args[0]);
    if (!command) {
        std::cerr << "quill: unknown command \"" << args[0] << "\"\n";
        PrintHelp(std::cerr);
        return 2;
    }
    try {
        return command->Run(TArgs(args.begin() + 1, args.end()));
    } catch (const core::ELoadError &e) {
        return Fail(core::Cp1251ToUtf8(e.what()));
    } catch (const core::EFOpenError &e) {
        return Fail(core::Cp1251ToUtf8(e.what()));
    } catch (const core::EArchiveWrite &e) {
        return Fail(core::Cp1251ToUtf8(e.what()));
    } catch (const std::exception &e) {
        return Fail(e.what());
    }
}

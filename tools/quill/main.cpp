// quill: the archive and collection tool. The same core code paths the reader uses.
#include "commands.h"

#include "core/common/error.h"
#include "core/text/codepage.h"
#include "core/text_window/text_path.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>

namespace quill {

// These commands are declared here rather than in commands.h; the command table below is what
// refers to them.
int CmdIndex(const TArgs &args);
int CmdSearch(const TArgs &args);
int CmdComments(const TArgs &args);
#ifdef QUILL_WITH_EXPORT
int CmdExport(const TArgs &args);
int CmdPrint(const TArgs &args);
#endif

namespace {

// Commands are looked up by exact name in table order. Usage also feeds UsageError, so it must
// stay in step with each command's argument parsing.
const TCommand kCommands[] = {
    {"pack", "SRC_DIR OUT.dat", "pack a folder tree into an archive (names UTF-8 on disk)", CmdPack},
    {"ls", "ARCHIVE", "list the file members: path, TAB, unpacked size", CmdLs},
    {"cat", "ARCHIVE PATH", "write one member's bytes to stdout", CmdCat},
    {"recode", "SRC_DIR DST_DIR", "copy a tree, converting .htm .html .txt .css .lst from UTF-8 to Windows-1251",
     CmdRecode},
    {"index", "[--out DIR] PROGRAM_DIR",
     "build the collection's keyword and file indexes into its collection folder (under DIR when given)", CmdIndex},
    {"search",
     "[--all-words | --phrase] [--whole-word] [--match-case] [--forms] [--rank] [--contents SECTION_NUMBER] "
     "PROGRAM_DIR QUERY",
     "search the collection's texts through its indexes, or one section's contents, for any or all words or the "
     "whole phrase; --forms finds every form of each word, --rank lists the hits holding more words first; prints "
     "reference TAB title",
     CmdSearch},
    {"comments", "PROGRAM_DIR [--work DIR]",
     "list the comments of the work folder (the layout's, or DIR): base TAB number TAB position TAB text", CmdComments},
#ifdef QUILL_WITH_EXPORT
    {"export", "PROGRAM_DIR TEXT_NAME OUT.{doc,rtf,txt}",
     "export a text with its notes and pictures through LibreOffice Writer (TEXT_NAME as in the collection folder, "
     "or with its folder as the contents lists write it; a picture gives a document holding it); links to other "
     "texts become plain text",
     CmdExport},
    {"print", "PROGRAM_DIR TEXT_NAME OUT.pdf [--zoom Z] [--landscape] [--from N --to M] [--page-numbers]",
     "write the pages the reader prints of a text (with its notes) to a PDF: print zoom Z (0.05 to 3.3, 1 by "
     "default), landscape paper, pages N to M, the page header \"Страница N\"",
     CmdPrint},
#endif
};

// Returns null for a name no row has, such as "--help" when it reaches this lookup.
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
    // An unknown command name still prints a usage line, with the arguments part empty.
    std::cerr << "usage: quill " << commandName << " " << (c ? c->Usage : "") << "\n";
    return 2;
}

// The argument's bytes become the path as the platform's narrow encoding reads them.
std::filesystem::path ArgPath(const std::string &arg) {
    return std::filesystem::path(arg);
}

std::unique_ptr<core::TCollection> OpenProgramCollection(const std::string &arg) {
    core::TOpenOptions options;
    // A relative XDG_DATA_HOME is to be ignored.
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        options.DataFolder = xdg;
    else if (const char *home = std::getenv("HOME"); home && *home)
        options.DataFolder = std::filesystem::path(home) / ".local" / "share";
    std::error_code ec;
    // A failure leaves SystemTemp empty instead of throwing.
    options.SystemTemp = std::filesystem::temp_directory_path(ec);
    return core::OpenCollection(ArgPath(arg), options);
}

int TextProgramPath(const core::TCollection &collection, const std::string &utf8Name, std::string &programPath) {
    const auto name = core::Utf8ToCp1251Strict(utf8Name);
    // A name with no Windows-1251 form, or one SplitTextPath rejects, fails as not a text name.
    const auto textPath = name ? core::SplitTextPath(*name) : std::nullopt;
    if (!textPath || textPath->File.empty())
        return Fail("not a text name: " + utf8Name);
    // Either slash counts as a folder: "a\b.htm" is used as it stands, while "b.htm" is appended
    // to the collection folder string.
    const bool hasFolder = textPath->File.find_first_of("\\/") != std::string::npos;
    programPath = hasFolder ? textPath->File : collection.CollectionFolder + textPath->File;
    if (!collection.Exists(programPath))
        return Fail("no such text in the collection: " + utf8Name);
    return 0;
}

void TStderrMessages::Message(core::TMessageKind, const std::string &text) {
    std::cerr << ForTerminal(text) << "\n";
}

std::string ErrorText(const std::exception &error) {
    // Only core's EError texts are Windows-1251 and get converted. Others, such as std::bad_alloc,
    // pass as they are.
    if (dynamic_cast<const core::EError *>(&error))
        return TStderrMessages::ForTerminal(error.what());
    return error.what();
}

std::string TStderrMessages::ForTerminal(const std::string &text) {
    std::string utf8 = core::Cp1251ToUtf8(text);
    // Each "\n\r" loses its "\r", so "a\n\rb" becomes "a\nb". The next search starts after the
    // kept "\n".
    for (size_t p = utf8.find("\n\r"); p != std::string::npos; p = utf8.find("\n\r", p + 1))
        utf8.erase(p + 1, 1);
    return utf8;
}

} // namespace quill

int main(int argc, char **argv) {
    using namespace quill;
    // argv[0] is skipped when present, so args starts with the command name.
    const TArgs args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) {
        PrintHelp(std::cerr);
        return 2;
    }
    // Help that is asked for goes to stdout with exit code 0. No arguments or an unknown command
    // print it to stderr with exit code 2.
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
    // Any std::exception a command lets escape becomes exit code 1, with its message in UTF-8.
    try {
        return command->Run(TArgs(args.begin() + 1, args.end()));
    } catch (const std::exception &e) {
        return Fail(ErrorText(e));
    }
}

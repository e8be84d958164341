#pragma once
// The commands of the quill tool. Each returns the process exit code: 0 done, 1 failed, 2 bad usage.
#include "core/collection/collection.h"
#include "core/common/message_sink.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quill {

using TArgs = std::vector<std::string>;

struct TCommand {
    const char *Name;
    const char *Usage; // arguments after the name
    const char *Summary;
    int (*Run)(const TArgs &args);
};

int CmdPack(const TArgs &args);
int CmdLs(const TArgs &args);
int CmdCat(const TArgs &args);
int CmdRecode(const TArgs &args);

// Helpers shared by the commands.
int Fail(const std::string &utf8Message);       // "quill: message" on stderr, returns 1
int UsageError(const std::string &commandName); // the command's usage line on stderr, returns 2
std::filesystem::path ArgPath(const std::string &arg);
// The text of a caught exception for stderr: core's (Russian, Windows-1251) in UTF-8, any other as
// it stands.
std::string ErrorText(const std::exception &error);

// Opens the collection of a program folder as the reader does: a work folder written as a Windows
// drive path goes to the user's data folder ($XDG_DATA_HOME, else ~/.local/share).
std::unique_ptr<core::TCollection> OpenProgramCollection(const std::string &arg);

// The program path of a text named on the command line: a bare file name lies in the collection
// folder; a path with its folder is relative to the program folder, as the contents lists write it.
// 0 when the text is in the collection, else the exit code after the message.
int TextProgramPath(const core::TCollection &collection, const std::string &utf8Name, std::string &programPath);

// Messages for the user on stderr, in UTF-8 with the reader's "\n\r" line breaks made plain.
class TStderrMessages : public core::TMessageSink {
public:
    void Message(core::TMessageKind kind, const std::string &text) override;
    static std::string ForTerminal(const std::string &text);
};

} // namespace quill

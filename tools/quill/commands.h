#pragma once
// The commands of the quill tool. Each returns the process exit code: 0 done, 1 failed, 2 bad usage.
#include <filesystem>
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
std::string PathText(const std::filesystem::path &path); // UTF-8 for messages

} // namespace quill

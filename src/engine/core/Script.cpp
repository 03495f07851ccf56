/*
 * Holds the table of script commands, checks script text against it and runs the lines when their
 * time comes. ParseScript splits each line into words, finds the command and tests its arguments,
 * then sorts the lines by time for ScriptRunner to step through. Commands must therefore be
 * registered, and the headless flag set, before a script is parsed. Commands are looked up by name
 * again when they run, so the table must still hold them then.
 */
#include "engine/core/Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/core/EventLog.h"

namespace qm {

namespace {
// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, ScriptCommand, std::less<>>& Registry() {
  static std::map<std::string, ScriptCommand, std::less<>> r;
  return r;
}
}  // namespace

void ScriptCommands::Register(ScriptCommand command) {
  // Copied rather than moved out, because the stored command keeps its name for error messages.
  std::string name = command.name;
  Registry()[std::move(name)] = std::move(command);
}

// The pointer stays good while other commands are registered, but not after Clear.
const ScriptCommand* ScriptCommands::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptCommands::Names() {
  std::vector<std::string> names;
  for (const auto& [n, c] : Registry()) names.push_back(n);
  return names;
}

void ScriptCommands::Clear() { Registry().clear(); }

namespace {
bool gHeadless = false;
}
void ScriptCommands::SetHeadless(bool headless) { gHeadless = headless; }
bool ScriptCommands::headless() { return gHeadless; }

std::optional<double> ParseNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  const double d = std::strtod(s.c_str(), &end);
  // The end test refuses trailing text such as "1.5s"; the finite test refuses "inf" and "nan",
  // which strtod accepts.
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<long long> ParseInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  // Without the ERANGE test, a number too large would pass as the nearest limit of long long.
  if (end != s.c_str() + s.size() || errno == ERANGE) return std::nullopt;
  return v;
}

// Appends the words of one line to out. A closing quote ends the word even with no blank after it,
// so "a"b gives two words, and "" gives an empty one.
static bool SplitWords(std::string_view line, std::vector<std::string>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // A backslash inside quotes takes the next character literally, which is how a quote or a
        // backslash gets into an argument.
        if (line[i] == '\\' && i + 1 < line.size()) {
          word.push_back(line[i + 1]);
          i += 2;
          continue;
        }
        if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        word.push_back(line[i++]);
      }
      if (!closed) {
        error = "unclosed quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word.push_back(line[i++]);
    }
    out.push_back(std::move(word));
  }
  return true;
}

ScriptParseResult ParseScript(std::string_view text) {
  ScriptParseResult result;
  int lineNo = 0;
  size_t pos = 0;
  // Drops the lines gathered so far, so a failed parse never returns part of a script.
  auto fail = [&](const std::string& what) {
    result.error = "script:" + std::to_string(lineNo) + ": " + what;
    result.lines.clear();
    return result;
  };
  while (pos <= text.size()) {
    const size_t nl = text.find('\n', pos);
    const std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    // Stepping past the size ends the loop after the last line, even when no newline closes it.
    pos = (nl == std::string_view::npos) ? text.size() + 1 : nl + 1;
    ++lineNo;
    std::vector<std::string> words;
    std::string error;
    if (!SplitWords(raw, words, error)) return fail(error);
    if (words.empty() || words[0].starts_with('#')) continue;
    const auto at = ParseNumber(words[0]);
    if (!at) return fail("'" + words[0] + "' is not a time in seconds");
    if (*at < 0) return fail("time " + words[0] + " is negative");
    if (words.size() < 2) return fail("a command must follow the time");
    const ScriptCommand* cmd = ScriptCommands::Find(words[1]);
    if (!cmd) return fail("unknown command '" + words[1] + "'");
    if (cmd->headlessOnly && !ScriptCommands::headless()) return fail("'" + cmd->name + "' works only with --headless");
    ScriptLine line{*at, lineNo, words[1], std::vector<std::string>(words.begin() + 2, words.end())};
    const int n = static_cast<int>(line.args.size());
    if (n < cmd->minArgs || (cmd->maxArgs >= 0 && n > cmd->maxArgs))
      return fail("'" + cmd->name + "' takes " + cmd->usage);
    if (cmd->validate) {
      const std::string problem = cmd->validate(line.args);
      if (!problem.empty()) return fail(problem);
    }
    result.lines.push_back(std::move(line));
  }
  // Must be stable, so that lines with equal times keep their order in the file.
  std::stable_sort(result.lines.begin(), result.lines.end(),
                   [](const ScriptLine& a, const ScriptLine& b) { return a.at < b.at; });
  return result;
}

void ScriptRunner::RunDue(double now) {
  // The small tolerance lets a line run on time when summed frame times fall just short of it
  // through rounding.
  while (next_ < lines_.size() && lines_[next_].at <= now + 1e-9) {
    // Advances before the command runs, so a handler that throws does not leave its line to run
    // again.
    const ScriptLine& line = lines_[next_++];
    const ScriptCommand* cmd = ScriptCommands::Find(line.command);
    if (!cmd) continue;
    if (EventLog::enabled()) {
      Json args = Json::MakeArray();
      for (const auto& a : line.args) args.Push(a);
      EventLog::Emit("script", {{"line", line.line}, {"command", line.command}, {"args", args}});
    }
    if (cmd->run) cmd->run(line.args);
    // With two lines due at once and the first taking a frame, the second waits for the next call.
    if (cmd->takesAFrame) return;
  }
}

}  // namespace qm

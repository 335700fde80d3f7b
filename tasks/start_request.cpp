/*
 * Turns a command line, or separate fields, into a StartRequest or into a problem the user can
 * read. ReadStartRequest has the words parsed, and ReadAdd checks the address, quality and folder
 * of an --add or --subscribe. OpenRequestFor and AddRequestFor go without the parser but use the
 * same CheckAddress. StartRequest::Arguments is the way back, giving words that ReadStartRequest
 * understands. A caller must look at problem first, as other fields can be set beside it.
 */
#include "start_request.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/msgout.h>

#include <string>
#include <vector>

#include "new_task_check.h"
#include "web_address.h"

namespace {

const char* const kAdd = "add";
const char* const kFolder = "folder";
const char* const kQuality = "quality";
const char* const kSubscribe = "subscribe";
const char* const kAll = "all";
const char* const kCheck = "check-subscriptions";

// What the parser would print about a bad command line, kept for the
// message instead.
class HeldOutput : public wxMessageOutput {
 public:
  // Takes the place of the program-wide message output, and the destructor gives it back, so the
  // object should live no longer than the parse it listens to.
  HeldOutput() : previous_(wxMessageOutput::Set(this)) {}
  ~HeldOutput() override { wxMessageOutput::Set(previous_); }
  // A copy would put previous_ back a second time, perhaps over an output set since.
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;

  void Output(const wxString& text) override { text_ += text; }
  const wxString& Text() const { return text_; }

 private:
  wxMessageOutput* previous_;
  wxString text_;
};

void Describe(wxCmdLineParser& parser) {
  // Only "-": on Windows "/" would make a path look like an option.
  parser.SetSwitchChars("-");
  parser.AddLongOption(kAdd, "add a task for this address without New Task");
  parser.AddLongOption(kFolder, "the folder the task's file goes into");
  parser.AddLongOption(kQuality, "the task's quality: " + QualityNames());
  parser.AddLongOption(kSubscribe,
                       "follow this channel, playlist or feed: its new videos "
                       "are downloaded as they come");
  parser.AddLongSwitch(kAll, "with --subscribe: also what the source has now");
  parser.AddLongSwitch(kCheck, "check the followed sources now");
  parser.AddParam("address", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

// Parses arguments as a command line after the program's name; the
// parser's own words when they do not fit.
wxString Parse(wxCmdLineParser& parser, const wxArrayString& arguments) {
  // The parser skips the first word as the program's name, so one has to stand there.
  std::vector<std::wstring> words = {L"clipdesk"};
  for (const wxString& argument : arguments)
    words.push_back(argument.ToStdWstring());
  std::vector<wchar_t*> argv;
  // The pointers are taken once words is complete: a later push_back could move the strings and
  // leave the pointers dangling.
  for (std::wstring& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  parser.SetCmdLine(static_cast<int>(words.size()), argv.data());
  const HeldOutput held;
  if (parser.Parse(false) == 0) return wxString();
  return held.Text().Strip(wxString::both) + "\n\n" + parser.GetUsageString();
}

wxString AbsoluteFolder(const wxString& given) {
  // DirName takes the last part for a folder too, not for a file name. A relative path is resolved
  // now, while the working folder is still the one the user meant.
  wxFileName folder = wxFileName::DirName(given);
  folder.MakeAbsolute();
  wxString path = folder.GetPath();
  path.Replace("\\", "/");
  return path;
}

wxString NotAWebAddress(const wxString& address) {
  return "\"" + address + "\" is not a web address (http or https).";
}

wxString NoQuality(const wxString& name) {
  return "\"" + name + "\" is no quality; please choose one of " +
         QualityNames() + ".";
}

// yt-dlp is given an address as one argument, which Linux caps at
// 128 KiB; no page's address comes near this.
constexpr std::size_t kLongestAddressBytes = 16 * 1024;

// The address with its scheme written out, or nothing.
std::optional<wxString> WebAddress(const wxString& address) {
  // A zero byte would end the text early, leaving another address.
  if (address.find(wxUniChar(0)) != wxString::npos) return std::nullopt;
  const std::optional<std::string> normalized =
      clipcore::NormalizedWebAddress(address.utf8_string().c_str());
  if (!normalized) return std::nullopt;
  return wxString::FromUTF8(*normalized);
}

// What is wrong with an address given to the program, or "" with web set.
wxString CheckAddress(const wxString& address, wxString& web) {
  // Counted in UTF-8 bytes, not characters, as the cap is on bytes: 16 * 1024 is 16384, which the
  // message shows as 16 KiB.
  if (address.utf8_string().size() > kLongestAddressBytes) {
    return wxString::Format(
        "The address is longer than %zu KiB, the longest one taken.",
        kLongestAddressBytes / 1024);
  }
  const std::optional<wxString> normalized = WebAddress(address);
  if (!normalized) return NotAWebAddress(address);
  web = *normalized;
  return wxString();
}

// The --add request's problem, or "".
wxString ReadAdd(const wxCmdLineParser& parser, const wxString& address,
                 AddRequest& add) {
  // The checks stop at the first problem and may leave add filled in part, so the caller must drop
  // it then. Options that were not given leave the quality at kBest and the folder empty.
  const wxString problem = CheckAddress(address, add.address);
  if (!problem.empty()) return problem;
  wxString value;
  if (parser.Found(kQuality, &value)) {
    const std::optional<Quality> quality = QualityNamed(value);
    if (!quality) return NoQuality(value);
    add.quality = *quality;
  }
  if (parser.Found(kFolder, &value)) {
    add.folder = AbsoluteFolder(value);
    return OutputFolderProblem(add.folder);
  }
  return wxString();
}

}  // namespace

namespace {

// The quality is written out even when it is the default. The folder is written just when there is
// one, so that an empty one stays empty on the other side.
void PushRequest(wxArrayString& arguments, const char* option,
                 const AddRequest& request) {
  arguments.push_back(wxString("--") + option);
  arguments.push_back(request.address);
  if (!request.folder.empty()) {
    arguments.push_back(wxString("--") + kFolder);
    arguments.push_back(request.folder);
  }
  arguments.push_back(wxString("--") + kQuality);
  arguments.push_back(QualityName(request.quality));
}

}  // namespace

// The problem is not carried over, so this is meant for a request that has none.
wxArrayString StartRequest::Arguments() const {
  wxArrayString arguments;
  if (add) PushRequest(arguments, kAdd, *add);
  if (subscribe) PushRequest(arguments, kSubscribe, *subscribe);
  if (subscribe && backCatalogue) arguments.push_back(wxString("--") + kAll);
  if (checkSubscriptions) arguments.push_back(wxString("--") + kCheck);
  if (!address.empty()) arguments.push_back(address);
  return arguments;
}

StartRequest ReadStartRequest(const wxArrayString& arguments) {
  StartRequest request;
  wxCmdLineParser parser;
  Describe(parser);
  request.problem = Parse(parser, arguments);
  if (!request.problem.empty()) return request;
  if (parser.GetParamCount() > 0) request.address = parser.GetParam(0);
  request.checkSubscriptions = parser.Found(kCheck);
  wxString address;
  const bool adds = parser.Found(kAdd);
  const bool subscribes = parser.Found(kSubscribe);
  if (adds && subscribes) {
    request.problem = "--add and --subscribe cannot be given together.";
  } else if (adds || subscribes) {
    // Both options share one reader and differ just in the field that takes the result.
    parser.Found(adds ? kAdd : kSubscribe, &address);
    AddRequest read;
    request.problem = ReadAdd(parser, address, read);
    // Stored after the check, so that a refused request holds no half-read task.
    if (request.problem.empty())
      (adds ? request.add : request.subscribe) = read;
  } else if (parser.Found(kFolder, &address) ||
             parser.Found(kQuality, &address)) {
    request.problem = "--folder and --quality go with --add or --subscribe.";
  }
  request.backCatalogue = parser.Found(kAll);
  if (request.problem.empty() && request.backCatalogue && !subscribes) {
    request.problem = "--all goes with --subscribe.";
    // With --add and --all together the add has already been stored above, so it is taken out
    // again.
    request.add.reset();
  }
  return request;
}

bool AsksForNoWindow(const wxArrayString& arguments) {
  // The raw words are searched, without the parser, so a command line the parser refuses gets its
  // answer too.
  for (const wxString& argument : arguments) {
    for (const char* option : {kAdd, kSubscribe, kCheck}) {
      const wxString word = wxString("--") + option;
      // The "=" keeps a longer word with the same beginning, such as --address, from passing for
      // --add.
      if (argument == word || argument.StartsWith(word + "=")) return true;
    }
  }
  return false;
}

wxString UnreadableArgumentProblem(const wxArrayString& read,
                                   const std::vector<std::string>& bytes) {
  // Arguments the toolkit left out make read shorter than bytes; without such a gap there is
  // nothing to explain.
  if (read.size() >= bytes.size()) return wxString();
  for (const std::string& argument : bytes) {
    if (!wxString::FromUTF8(argument).empty()) continue;
    std::string shown;
    // Unsigned, because a plain char above 0x7F may be negative and would then pass for ASCII. The
    // letters caf followed by the byte 0xE9 are shown as "caf?".
    for (const unsigned char byte : argument) {
      shown += byte < 0x80 ? static_cast<char>(byte) : '?';
    }
    return "\"" + wxString::FromUTF8(shown) +
           "\" is no text in the system's encoding, so this program cannot "
           "read it; please give another name.";
  }
  return wxString();
}

StartRequest OpenRequestFor(const wxString& address) {
  StartRequest request;
  request.problem = CheckAddress(address, request.address);
  return request;
}

StartRequest AddRequestFor(const wxString& address,
                           const std::optional<wxString>& quality) {
  StartRequest request;
  AddRequest add;
  request.problem = CheckAddress(address, add.address);
  if (!request.problem.empty()) return request;
  // When no quality is named, add keeps kBest; an unknown name is refused instead of falling back
  // to it.
  if (quality) {
    const std::optional<Quality> named = QualityNamed(*quality);
    if (!named) {
      request.problem = NoQuality(*quality);
      return request;
    }
    add.quality = *named;
  }
  request.add = add;
  return request;
}

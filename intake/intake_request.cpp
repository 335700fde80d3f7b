/*
 * Turns command-line arguments, a JSON text or a plain address into an IntakeRequest, and a
 * request back into JSON. What goes wrong travels as text in the request's problem, where an empty
 * string means none, so callers look there before using the rest. CheckAddress is the shared gate
 * for the addresses of adds and subscriptions, whether they come from options, from JSON or from
 * AddRequestFor. AddToJson and AddFromJson are the two halves of one format and have to change
 * together.
 */
#include "intake/intake_request.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/msgout.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "add_json.h"
#include "tasks/new_task_check.h"
#include "web/web_address.h"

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
  // Set returns the former target, which the destructor puts back, so output is diverted just for
  // this object's lifetime.
  HeldOutput() : previous_(wxMessageOutput::Set(this)) {}
  ~HeldOutput() override { wxMessageOutput::Set(previous_); }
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
  // Optional, so that a command line of options alone still parses; a second address is an error,
  // as the parameter is not marked as repeatable.
  parser.AddParam("address", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

// Parses arguments as a command line after the program's name; the
// parser's own words when they do not fit.
wxString Parse(wxCmdLineParser& parser, const wxArrayString& arguments) {
  std::vector<std::wstring> words = {L"clipdesk"};
  for (const wxString& argument : arguments)
    words.push_back(argument.ToStdWstring());
  // The pointers lead into the strings of words, so they are gathered only once words has stopped
  // growing; a later push_back could move the strings. The closing nullptr is not in the count
  // passed on.
  std::vector<wchar_t*> argv;
  for (std::wstring& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  parser.SetCmdLine(static_cast<int>(words.size()), argv.data());
  const HeldOutput held;
  // 0 means that the line fits; false keeps the usage out of the parser's own output, since it is
  // appended below.
  if (parser.Parse(false) == 0) return wxString();
  return held.Text().Strip(wxString::both) + "\n\n" + parser.GetUsageString();
}

// A relative folder is resolved against this process's working directory: "clips" given in
// /home/me becomes "/home/me/clips", with no slash at the end.
wxString AbsoluteFolder(const wxString& given) {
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
  // Counts UTF-8 bytes, not characters: 16384 bytes pass and 16385 are refused. Non-ASCII letters
  // therefore use up the limit faster.
  if (address.utf8_string().size() > kLongestAddressBytes) {
    return wxString::Format(
        "The address is longer than %zu KiB, the longest one taken.",
        kLongestAddressBytes / 1024);
  }
  const std::optional<wxString> normalized = WebAddress(address);
  if (!normalized) return NotAWebAddress(address);
  // Written only on success; after a problem the caller's string is as it was.
  web = *normalized;
  return wxString();
}

// The --add request's problem, or "".
wxString ReadAdd(const wxCmdLineParser& parser, const wxString& address,
                 AddRequest& add) {
  // The first problem wins, in the order address, quality, folder. add may be partly filled by
  // then, so it counts only when "" is returned. Without --quality or --folder the AddRequest's
  // own defaults stay.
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

using nlohmann::json;

// The quality is stored by its name, which AddFromJson looks up again with QualityNamed; a renamed
// quality would make stored adds unreadable.
json AddToJson(const AddRequest& add) {
  return {{"address", add.address.utf8_string()},
          {"folder", add.folder.utf8_string()},
          {"quality", QualityName(add.quality).utf8_string()}};
}

// A missing member and one of another type both give "", so {"address": 5} reads like an object
// without an address.
wxString TextMember(const json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_string()) return wxString();
  return wxString::FromUTF8(found->get<std::string>());
}

// A value that is no object gives nullopt and leaves problem untouched, which lets RequestFromJson
// word that case itself. Otherwise problem is overwritten, and a bad address is reported before a
// bad quality. The folder is not checked here; a missing one becomes "".
std::optional<AddRequest> AddFromJson(const json& object, wxString& problem) {
  if (!object.is_object()) return std::nullopt;
  AddRequest add;
  problem = CheckAddress(TextMember(object, "address"), add.address);
  const std::optional<Quality> quality =
      QualityNamed(TextMember(object, "quality"));
  if (problem.empty() && !quality)
    problem = NoQuality(TextMember(object, "quality"));
  if (!problem.empty()) return std::nullopt;
  add.quality = *quality;
  add.folder = TextMember(object, "folder");
  return add;
}

namespace {

// Only a JSON true counts: 1, "true" and a missing member are false.
bool FlagMember(const json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace

// Members that are not set are left out, and "all" is written only beside "subscribe". The problem
// is not written at all, so a caller has to deal with it before sending the request on.
std::string RequestToJson(const IntakeRequest& request) {
  json document = json::object();
  if (!request.address.empty()) {
    document["open"] = request.address.utf8_string();
  }
  if (request.add) document["add"] = AddToJson(*request.add);
  if (request.subscribe) {
    document["subscribe"] = AddToJson(*request.subscribe);
    document["all"] = request.backCatalogue;
  }
  if (request.checkSubscriptions) document["check"] = true;
  return document.dump();
}

IntakeRequest RequestFromJson(const std::string& text) {
  IntakeRequest request;
  // With false, broken text gives a discarded value instead of an exception. That value is no
  // object either, so one test covers both "{" and "[1]".
  const json document = json::parse(text, nullptr, false);
  if (!document.is_object()) {
    request.problem = "The request is not a JSON object.";
    return request;
  }
  const wxString open = TextMember(document, "open");
  if (!open.empty()) request.problem = CheckAddress(open, request.address);
  for (const auto& [name, field] :
       {std::pair{"add", &request.add}, {"subscribe", &request.subscribe}}) {
    // After the first problem the rest is skipped: a bad "open" leaves both adds unread, and a bad
    // "add" leaves "subscribe" unread.
    if (!request.problem.empty() || !document.contains(name)) continue;
    *field = AddFromJson(document[name], request.problem);
    // No add and no problem means the member was not an object, such as {"add": 5}.
    if (!*field && request.problem.empty()) {
      request.problem = wxString("The request's ") + name + " is no add.";
    }
  }
  request.backCatalogue = FlagMember(document, "all");
  request.checkSubscriptions = FlagMember(document, "check");
  return request;
}

// Stops at once when the parser refuses the line, since its options can be asked for only after a
// successful parse. The later checks concern combinations that the parser cannot know about.
IntakeRequest ReadCommandLine(const wxArrayString& arguments) {
  IntakeRequest request;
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
    parser.Found(adds ? kAdd : kSubscribe, &address);
    AddRequest read;
    request.problem = ReadAdd(parser, address, read);
    // Copied only when ReadAdd found nothing wrong, so a half-read add never gets into the
    // request.
    if (request.problem.empty())
      (adds ? request.add : request.subscribe) = read;
  } else if (parser.Found(kFolder, &address) ||
             parser.Found(kQuality, &address)) {
    request.problem = "--folder and --quality go with --add or --subscribe.";
  }
  request.backCatalogue = parser.Found(kAll);
  // An earlier problem is kept rather than replaced by this one.
  if (request.problem.empty() && request.backCatalogue && !subscribes) {
    request.problem = "--all goes with --subscribe.";
    // "--add X --all" has already filled in add; it is taken out so that the refused request
    // carries no task.
    request.add.reset();
  }
  return request;
}

// Looks at the raw words without the parser, so it also answers for a line that would not parse.
// Both spellings of an option with a value match, "--add X" and "--add=X", while "--address" does
// not, because "=" has to follow the name.
bool AsksForNoWindow(const wxArrayString& arguments) {
  for (const wxString& argument : arguments) {
    for (const char* option : {kAdd, kSubscribe, kCheck}) {
      const wxString word = wxString("--") + option;
      if (argument == word || argument.StartsWith(word + "=")) return true;
    }
  }
  return false;
}

// read holds the arguments as converted to text, bytes the same ones raw. Fewer in read means that
// some were lost in conversion, and the first that does not decode as UTF-8 is named.
wxString UnreadableArgumentProblem(const wxArrayString& read,
                                   const std::vector<std::string>& bytes) {
  if (read.size() >= bytes.size()) return wxString();
  for (const std::string& argument : bytes) {
    if (!wxString::FromUTF8(argument).empty()) continue;
    std::string shown;
    // Bytes from 0x80 up become '?', so what is shown is plain ASCII and converts: "caf\xE9.mp4"
    // is shown as "caf?.mp4".
    for (const unsigned char byte : argument) {
      shown += byte < 0x80 ? static_cast<char>(byte) : '?';
    }
    return "\"" + wxString::FromUTF8(shown) +
           "\" is no text in the system's encoding, so this program cannot "
           "read it; please give another name.";
  }
  return wxString();
}

IntakeRequest OpenRequestFor(const wxString& address) {
  IntakeRequest request;
  request.problem = CheckAddress(address, request.address);
  return request;
}

// No quality keeps AddRequest's default, but an unknown name is a problem. The folder is left at
// its default, and add is set only when everything fits.
IntakeRequest AddRequestFor(const wxString& address,
                            const std::optional<wxString>& quality) {
  IntakeRequest request;
  AddRequest add;
  request.problem = CheckAddress(address, add.address);
  if (!request.problem.empty()) return request;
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

// The address is copied without another check, so the request should come from one of the readers
// above.
Subscription SubscriptionFor(const AddRequest& request, bool backCatalogue,
                             const DownloadOptions& options) {
  Subscription s;
  s.address = request.address;
  s.folder = request.folder;
  s.quality = request.quality;
  s.options = options;
  s.start = backCatalogue ? BackCatalogue::kAll : BackCatalogue::kFromNow;
  return s;
}

/*
 * Checks download options, stores them as XML attributes and turns them into yt-dlp arguments. One
 * table of names and member pointers drives comparing, writing and reading, so these stay in step.
 * OptionsProblem holds the rules, and a value read from storage is taken only if the whole set
 * still passes them. Only values that differ from the defaults are written.
 */
#include "tasks/download_options.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <cstring>
#include <regex>
#include <variant>

#include "tasks/safe_file.h"

// KnownBrowser compares with these exactly, case included. The size is spelled out, so it has to
// change with the list.
const char* const kCookieBrowsers[7] = {
    "firefox", "chromium", "chrome", "brave", "edge", "opera", "vivaldi"};

namespace {

const char kRoot[] = "download-options";

using Field = std::variant<wxString DownloadOptions::*, bool DownloadOptions::*,
                           int DownloadOptions::*>;
// Ties a stored name to a member. The type held by the variant decides how the value is turned
// into text and back.
struct OptionAttribute {
  const char* name;
  Field field;
};
// The stored names of the options, in the order they are written.
const OptionAttribute kOptionAttributes[] = {
    {"Subtitles", &DownloadOptions::subtitles},
    {"SubtitlesEmbedded", &DownloadOptions::subtitlesEmbedded},
    {"AutomaticCaptions", &DownloadOptions::automaticCaptions},
    {"EmbedMetadata", &DownloadOptions::embedMetadata},
    {"EmbedChapters", &DownloadOptions::embedChapters},
    {"EmbedThumbnail", &DownloadOptions::embedThumbnail},
    {"CookiesFrom", &DownloadOptions::cookiesBrowser},
    {"CookiesProfile", &DownloadOptions::cookiesProfile},
    {"Fragments", &DownloadOptions::fragments},
    {"OwnDownloader", &DownloadOptions::ownDownloader},
};

wxString ValueText(const DownloadOptions& options, const Field& field) {
  if (const auto* text = std::get_if<wxString DownloadOptions::*>(&field)) {
    // text points into the variant: *text is the member pointer, and .* applies it to options.
    return options.**text;
  }
  if (const auto* flag = std::get_if<bool DownloadOptions::*>(&field)) {
    return options.**flag ? "1" : "0";
  }
  return wxString::Format("%d",
                          options.*std::get<int DownloadOptions::*>(field));
}

// Languages as yt-dlp's --sub-langs takes them: names or patterns, a
// leading "-" to leave one out, separated by commas.
bool ValidLanguages(const wxString& languages) {
  // Static, so the pattern is compiled once. "en,-de" matches; "en, de" and "en," do not, because
  // spaces are not allowed and each comma needs a name after it.
  static const std::regex kLanguages(
      R"(^-?[A-Za-z0-9_.*]+(,-?[A-Za-z0-9_.*]+)*$)");
  return std::regex_match(languages.utf8_string(), kLanguages);
}

bool KnownBrowser(const wxString& name) {
  for (const char* browser : kCookieBrowsers) {
    if (name == browser) return true;
  }
  return false;
}

bool HasControlCharacter(const wxString& text) {
  for (const wxUniChar c : text) {
    // Tabs and line breaks fall below 0x20; 0x7f is the delete character.
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

void Add(std::vector<std::string>& arguments, const std::string& option,
         const wxString& value) {
  // The "=" form: a value that begins with "-" is never read as an option.
  arguments.push_back(option + "=" + value.utf8_string());
}

void AddSubtitleArguments(const DownloadOptions& options, bool ffmpeg,
                          std::vector<std::string>& arguments) {
  // Without languages the other subtitle settings have no effect. With them, embedding falls back
  // to separate subtitle files when ffmpeg is not available.
  if (options.subtitles.empty()) return;
  // --write-subs beside --embed-subs would keep the files beside too.
  const bool embedded = options.subtitlesEmbedded && ffmpeg;
  arguments.push_back(embedded ? "--embed-subs" : "--write-subs");
  if (options.automaticCaptions) arguments.push_back("--write-auto-subs");
  Add(arguments, "--sub-langs", options.subtitles);
}

}  // namespace

// Compares the text forms of the members in the table, so a new member takes part only once it has
// an entry there.
bool DownloadOptions::operator==(const DownloadOptions& other) const {
  for (const OptionAttribute& attribute : kOptionAttributes) {
    if (ValueText(*this, attribute.field) !=
        ValueText(other, attribute.field)) {
      return false;
    }
  }
  return true;
}

// Returns the first problem found, worded for the user, or nullopt when there is none. Empty text
// members pass, as they mean the option is not set.
std::optional<wxString> OptionsProblem(const DownloadOptions& options) {
  if (!options.subtitles.empty() && options.subtitles != "all" &&
      !ValidLanguages(options.subtitles)) {
    return wxString(
        "Subtitle languages are codes separated by commas, such as "
        "\"en,de\".");
  }
  if (!options.cookiesBrowser.empty() &&
      !KnownBrowser(options.cookiesBrowser)) {
    return wxString::Format("Cookies cannot be read from \"%s\".",
                            options.cookiesBrowser);
  }
  // yt-dlp takes what follows "::" in this option as a container name, so a profile holding it
  // would be cut in two.
  if (options.cookiesProfile.Contains("::") ||
      HasControlCharacter(options.cookiesProfile)) {
    return wxString("The browser profile is a name or a folder.");
  }
  if (options.fragments < kMinFragments || options.fragments > kMaxFragments) {
    return wxString::Format("Fragments at once: %d to %d.", kMinFragments,
                            kMaxFragments);
  }
  return std::nullopt;
}

// Languages count here even if the subtitles end up in files of their own; NeedsFfmpeg counts them
// only when they are to be embedded.
bool AddsToTheFile(const DownloadOptions& options) {
  return !options.subtitles.empty() || options.embedMetadata ||
         options.embedChapters || options.embedThumbnail;
}

bool NeedsFfmpeg(const DownloadOptions& options) {
  return (!options.subtitles.empty() && options.subtitlesEmbedded) ||
         options.embedMetadata || options.embedChapters ||
         options.embedThumbnail;
}

// Leaves out what needs ffmpeg when it is not available, rather than failing. The values are used
// as they stand, so they should have passed OptionsProblem before.
std::vector<std::string> OptionArguments(const DownloadOptions& options,
                                         bool ffmpegAvailable) {
  std::vector<std::string> arguments;
  AddSubtitleArguments(options, ffmpegAvailable, arguments);
  if (ffmpegAvailable) {
    if (options.embedMetadata) arguments.push_back("--embed-metadata");
    if (options.embedChapters) arguments.push_back("--embed-chapters");
    if (options.embedThumbnail) arguments.push_back("--embed-thumbnail");
  }
  if (!options.cookiesBrowser.empty()) {
    // Gives for example "firefox:work", or just "firefox" without a profile. A profile without a
    // browser is ignored.
    Add(arguments, "--cookies-from-browser",
        options.cookiesProfile.empty()
            ? options.cookiesBrowser
            : options.cookiesBrowser + ":" + options.cookiesProfile);
  }
  // One fragment at a time is what yt-dlp does by default, so it needs no argument.
  if (options.fragments > 1) {
    Add(arguments, "--concurrent-fragments",
        wxString::Format("%d", options.fragments));
  }
  return arguments;
}

// Gives only the values that differ from a default-constructed set. What is left out takes the
// default in force when it is read, so changing a default also changes what existing files mean.
// The names point to string literals and stay valid.
std::vector<std::pair<const char*, wxString>> OptionAttributes(
    const DownloadOptions& options) {
  static const DownloadOptions kDefaults;
  std::vector<std::pair<const char*, wxString>> attributes;
  for (const OptionAttribute& attribute : kOptionAttributes) {
    const wxString value = ValueText(options, attribute.field);
    if (value != ValueText(kDefaults, attribute.field)) {
      attributes.emplace_back(attribute.name, value);
    }
  }
  return attributes;
}

// Returns whether the name is known, not whether the value was taken: a bad value leaves options
// as they were and still gives true.
bool ReadOptionAttribute(DownloadOptions& options, const char* name,
                         const wxString& value) {
  for (const OptionAttribute& attribute : kOptionAttributes) {
    if (std::strcmp(attribute.name, name) != 0) continue;
    // The change is tried on a copy, because OptionsProblem judges the whole set. If options
    // already has a problem elsewhere, a good value is dropped as well.
    DownloadOptions changed = options;
    if (const auto* text =
            std::get_if<wxString DownloadOptions::*>(&attribute.field)) {
      changed.** text = value;
    } else if (const auto* flag =
                   std::get_if<bool DownloadOptions::*>(&attribute.field)) {
      if (value != "0" && value != "1") return true;
      changed.** flag = value == "1";
    } else {
      long number = 0;
      // The range is tested on the long, so the cast to int loses nothing. These bounds apply to
      // every int member in the table.
      if (!value.ToLong(&number) || number < kMinFragments ||
          number > kMaxFragments) {
        return true;
      }
      changed.*std::get<int DownloadOptions::*>(attribute.field) =
          static_cast<int>(number);
    }
    if (!OptionsProblem(changed)) options = changed;
    return true;
  }
  return false;
}

// A missing file quietly gives the defaults; one that does not parse or has another root is put
// aside first. A single bad attribute costs only itself, and unknown names are skipped.
DownloadOptions LoadDefaultOptions(const wxString& path) {
  if (!wxFileExists(path)) return {};
  wxLogNull quiet;
  wxXmlDocument document;
  if (!document.Load(path, "UTF-8", 0) || document.GetRoot() == nullptr ||
      document.GetRoot()->GetName() != kRoot) {
    KeepDamagedFile(path, "The download options");
    return {};
  }
  DownloadOptions options;
  for (const wxXmlAttribute* attribute = document.GetRoot()->GetAttributes();
       attribute != nullptr; attribute = attribute->GetNext()) {
    // The temporary string behind c_str() lives until the call ends, which is long enough as the
    // name is only compared.
    ReadOptionAttribute(options, attribute->GetName().utf8_string().c_str(),
                        attribute->GetValue());
  }
  return options;
}

// Options equal to the defaults give a root without attributes, which loads back as the defaults.
bool SaveDefaultOptions(const wxString& path, const DownloadOptions& options) {
  wxXmlDocument document;
  auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, kRoot);
  for (const auto& [name, value] : OptionAttributes(options)) {
    root->AddAttribute(name, value);
  }
  document.SetRoot(root);
  return ReplaceFileSafely(path, [&document](wxOutputStream& out) {
    return document.Save(out, 2) && out.GetLastError() == wxSTREAM_NO_ERROR;
  });
}

// Which copied texts are offered as a download: one line holding one http
// or https address on the internet that the program could download, a
// media file by its name's ending or a watch or playlist page of a site
// yt-dlp reads (a table of the sites most copied from, so that no copy
// runs yt-dlp). Each address is offered once a run. Nothing here keeps or
// logs a text that is not offered.
#ifndef INTAKE_CLIPBOARD_OFFER_H
#define INTAKE_CLIPBOARD_OFFER_H

#include <wx/string.h>

#include <optional>
#include <set>
#include <string>

struct ClipboardOffer {
  enum class Kind { kMediaFile, kVideoPage };
  // Written out in full, as New Task is handed it.
  std::string address;
  Kind kind = Kind::kVideoPage;
};

// The offer text makes, or nothing.
std::optional<ClipboardOffer> OfferIn(const std::string& text);

// The notification's question: "Download clip.mp4?", "Download the video
// from youtube.com?"; and its body, the address, shortened when long.
wxString OfferQuestion(const ClipboardOffer& offer);
wxString OfferBody(const ClipboardOffer& offer);

// This run's offers: each address once.
class ClipboardOffers {
 public:
  std::optional<ClipboardOffer> Take(const std::string& text);

 private:
  std::set<std::string> offered_;
};

#endif

// IntakeRequest: what is asked of the program, from any door: New Task
// for an address, a task added without the dialog, a source followed, or
// the followed sources checked. A command line asks it in words
// ("clipdesk URL", "--add URL [--folder DIR] [--quality Q]",
// "--subscribe URL [--folder DIR] [--quality Q] [--all]",
// "--check-subscriptions"), read once where the program starts; a browser
// asks it in fields. Either is checked by the same rules before it is
// handed on, and travels to a running instance as JSON. Window-free.
#ifndef INTAKE_INTAKE_REQUEST_H
#define INTAKE_INTAKE_REQUEST_H

#include <wx/arrstr.h>
#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

#include "tasks/quality_choice.h"
#include "tasks/subscription.h"

struct AddRequest {
  wxString address;  // a web address, its scheme written out
  wxString folder;   // absolute, '/' separators; empty for New Task's own
  Quality quality = Quality::kBest;
};

struct IntakeRequest {
  wxString address;  // for New Task; may be empty
  std::optional<AddRequest> add;
  // A source to follow; its folder is where its videos go.
  std::optional<AddRequest> subscribe;
  // With subscribe: what the source has now is downloaded too.
  bool backCatalogue = false;
  bool checkSubscriptions = false;
  // What is wrong with the request, for the user; empty when nothing.
  wxString problem;

  // A start without words: the running program only comes forward.
  bool AsksNothing() const {
    return address.empty() && !add && !subscribe && !checkSubscriptions;
  }
};

IntakeRequest ReadCommandLine(const wxArrayString& arguments);

// The request as it travels between instances, and read back: a problem
// when the text is no request.
std::string RequestToJson(const IntakeRequest& request);
IntakeRequest RequestFromJson(const std::string& text);

// Whether a command line asks for work without a window (--add,
// --subscribe, --check-subscriptions): its refusal is said on standard
// error alone, for a script never waits for a click.
bool AsksForNoWindow(const wxArrayString& arguments);

// Why a command line cannot be read: when the toolkit left out arguments
// that are no text in the system's encoding, the first that is no UTF-8
// either, as near as it can be shown; "" when all were read.
wxString UnreadableArgumentProblem(const wxArrayString& read,
                                   const std::vector<std::string>& bytes);

// The same requests from fields rather than words (a browser's messages),
// checked by the same rules: New Task for a web address, or an add of one
// with New Task's folder and, when named, a quality.
IntakeRequest OpenRequestFor(const wxString& address);
IntakeRequest AddRequestFor(const wxString& address,
                            const std::optional<wxString>& quality);

// The subscription a --subscribe asks for, with the user's default
// options.
Subscription SubscriptionFor(const AddRequest& request, bool backCatalogue,
                             const DownloadOptions& options);

#endif

// What a start's command line asks of the program: New Task for an
// address ("clipdesk URL"), a task added without the dialog
// ("clipdesk --add URL [--folder DIR] [--quality Q]"), a source followed
// ("clipdesk --subscribe URL [--folder DIR] [--quality Q] [--all]"), or
// the followed sources checked ("--check-subscriptions"). The start that is
// given it checks it before it hands it on; the instance that takes it
// reads it the same way. Window-free.
#ifndef TASKS_START_REQUEST_H
#define TASKS_START_REQUEST_H

#include <wx/arrstr.h>
#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

#include "quality_choice.h"

struct AddRequest {
  wxString address;  // a web address, its scheme written out
  wxString folder;   // absolute, '/' separators; empty for New Task's own
  Quality quality = Quality::kBest;
};

struct StartRequest {
  wxString address;  // for New Task; may be empty
  std::optional<AddRequest> add;
  // A source to follow; its folder is where its videos go.
  std::optional<AddRequest> subscribe;
  // With subscribe: what the source has now is downloaded too.
  bool backCatalogue = false;
  bool checkSubscriptions = false;
  // What is wrong with the command line, for the user; empty when nothing.
  wxString problem;

  // The command line that asks the same of another instance, whose
  // working folder may differ.
  wxArrayString Arguments() const;
};

StartRequest ReadStartRequest(const wxArrayString& arguments);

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
StartRequest OpenRequestFor(const wxString& address);
StartRequest AddRequestFor(const wxString& address,
                           const std::optional<wxString>& quality);

#endif

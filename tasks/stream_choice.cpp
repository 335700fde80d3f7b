/*
 * Makes a task from a stream picked out of a list, and handles the short type text in a task's
 * name. TypeForLabel builds that text from a stream's label, and TypeWithoutCounter takes a number
 * in brackets off its end.
 */
#include "tasks/stream_choice.h"

#include <wx/arrstr.h>

namespace {

// A word of a label that says nothing the file's suffix does not.
bool RepeatsExtension(const wxString& word, const wxString& extension) {
  const wxString bare = extension.AfterFirst('.');
  return word.IsSameAs(bare, false) || word.IsSameAs("(" + bare + ")", false) ||
         word == wxS("(merged)");
}

}  // namespace

wxString TypeForLabel(const wxString& label, const wxString& extension) {
  wxString kept;
  for (const wxString& word : wxSplit(label, ' ', '\0')) {
    // "720p mp4 (merged)" with the extension ".mp4" comes out as " [720p]". Two spaces in a row
    // give an empty word, which is skipped.
    if (word.empty() || RepeatsExtension(word, extension)) continue;
    if (!kept.empty()) kept += ' ';
    kept += word;
  }
  return kept.empty() ? wxString() : " [" + kept + "]";
}

TaskInfo TaskFromChoice(const StreamChoice& choice, const wxString& name,
                        const wxString& folder, const wxString& thumbnail,
                        const DownloadOptions& options) {
  TaskInfo task;
  task.name = name;
  task.url = choice.address;
  task.type = choice.type;
  task.suffix = choice.extension;
  task.output = folder;
  task.thumbnail = thumbnail;
  task.archive = choice.archive;
  // With a format the address is itself the page, and the options go along. Otherwise the page
  // comes from the choice and the task keeps its own default options.
  if (!choice.format.empty()) {
    task.page = choice.address;
    task.format = choice.format;
    task.options = options;
  } else {
    task.page = choice.page;
  }
  return task;
}

wxString TypeWithoutCounter(const wxString& type) {
  if (!type.EndsWith(")")) return type;
  const size_t open = type.rfind('(');
  // "[720p](2)" becomes "[720p]". Empty brackets hold no number and are left alone here, and
  // "(merged)" fails the digit test below.
  if (open == wxString::npos || open + 2 >= type.size()) return type;
  const wxString digits = type.Mid(open + 1, type.size() - open - 2);
  return digits.IsNumber() ? type.Left(open) : type;
}

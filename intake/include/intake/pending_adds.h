// PendingAdds: the adds without New Task (--add, the browser's host) that
// the program answered as taken and has not made tasks of yet. Each is
// written to its file in the data folder before the answer and leaves it
// once its analysis ended, so a program killed or closed meanwhile takes
// it up again at its next start. Window-free; one thread.
#ifndef INTAKE_PENDING_ADDS_H
#define INTAKE_PENDING_ADDS_H

#include <wx/string.h>

#include <optional>
#include <vector>

#include "intake/intake_request.h"

class PendingAdds {
 public:
  struct Entry {
    wxString id;
    AddRequest request;
  };

  // Reads the file; a damaged one is kept aside and nothing is pending.
  explicit PendingAdds(wxString path);

  // Stores request; its id, or none when the file could not be written
  // (then nothing is stored and the add must not be answered as taken).
  std::optional<wxString> Add(const AddRequest& request);
  // The add whose tasks are made, or whose analysis found nothing.
  void Remove(const wxString& id);
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  bool Save() const;

  wxString path_;
  std::vector<Entry> entries_;
};

#endif

// LinkDropTarget: takes a link dropped on a window (a text/uri-list from a
// browser, or plain text) and hands its web address on. GUI thread.
#ifndef APP_LINK_DROP_TARGET_H
#define APP_LINK_DROP_TARGET_H

#include <wx/dataobj.h>
#include <wx/dnd.h>

#include <functional>

class LinkDropTarget : public wxDropTarget {
 public:
  using Receiver = std::function<void(const wxString& address)>;

  explicit LinkDropTarget(Receiver receive);

  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult result) override;

  // What the last drop brought; filled by OnData.
  wxURLDataObject& Dropped() { return *dropped_; }
  // Hands the web address in what was dropped to the receiver; false when
  // it holds none.
  bool Deliver();

 private:
  wxURLDataObject* dropped_;  // owned by wxDropTarget
  Receiver receive_;
};

#endif

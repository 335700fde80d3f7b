#include "link_drop_target.h"

#include <wx/app.h>

#include "tasks/new_task_check.h"

LinkDropTarget::LinkDropTarget(Receiver receive)
    : wxDropTarget(new wxURLDataObject),
      dropped_(static_cast<wxURLDataObject*>(GetDataObject())),
      receive_(std::move(receive)) {
  SetDefaultAction(wxDragCopy);
}

wxDragResult LinkDropTarget::OnData(wxCoord, wxCoord, wxDragResult result) {
  if (!GetData()) return wxDragNone;
  return Deliver() ? result : wxDragNone;
}

bool LinkDropTarget::Deliver() {
  const wxString address = WebAddressIn(dropped_->GetURL());
  if (address.empty()) return false;
  // After the drop has ended, so that the source is not kept waiting on
  // the dialog.
  wxTheApp->CallAfter([receive = receive_, address] { receive(address); });
  return true;
}

// DhGridCellRenderCommandEvent: a download's progress report, made on a
// worker thread and queued to the download list (id 2005), which handles
// it on the GUI thread. Never cloned.
#ifndef WINDOW_BASE_DH_GRID_CELL_RENDER_COMMAND_EVENT_H
#define WINDOW_BASE_DH_GRID_CELL_RENDER_COMMAND_EVENT_H

#include <wx/event.h>

#include "window_ids.h"

class DownloadTask;

class DhGridCellRenderCommandEvent : public wxCommandEvent {
 public:
  explicit DhGridCellRenderCommandEvent(wxEventType type,
                                        int id = WindowId::kDownloadList)
      : wxCommandEvent(type, id) {}

  wxEvent* Clone() const override {
    return new DhGridCellRenderCommandEvent(*this);
  }

  DownloadTask* task = nullptr;
  int row = 0;
  int column = 3;
  int kind = 1;
};

wxDECLARE_EVENT(EVT_GRID_CELL_RENDER, DhGridCellRenderCommandEvent);

#endif

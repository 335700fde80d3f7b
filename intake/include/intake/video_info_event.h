// CjxGetVideoInfoCommandEvent: what the analysis thread tells the New Task
// dialog (window 1007) or an add without it: that it started (state 0), its
// result (1), that it ended (2), and that yt-dlp failed where a current one may
// not (3, with the message that offers it), and how many videos of a playlist
// are listed so far (4). Queued, never copied.
#ifndef INTAKE_VIDEO_INFO_EVENT_H
#define INTAKE_VIDEO_INFO_EVENT_H

#include <wx/event.h>

#include <optional>
#include <vector>

#include "core/window_ids.h"
#include "tasks/stream_choice.h"
#include "tasks/ytdlp_info.h"

class CjxGetVideoInfoCommandEvent : public wxCommandEvent {
 public:
  enum State {
    kStarted = 0,
    kResult = 1,
    kEnded = 2,
    kOfferYtdlp = 3,
    kListing = 4
  };

  explicit CjxGetVideoInfoCommandEvent(wxEventType type,
                                       int id = WindowId::kTaskDialog)
      : wxCommandEvent(type, id) {}
  wxEvent* Clone() const override {
    return new CjxGetVideoInfoCommandEvent(*this);
  }

  wxString title;
  std::vector<StreamChoice> choices;
  // The name of the video's picture in the thumbnail folder.
  wxString thumbnail;
  // What the user is told with the offer of a current yt-dlp.
  wxString message;
  // A playlist's videos, when the analysis was asked to list them; no
  // choices then.
  std::optional<YtdlpPlaylist> playlist;
  // kListing: the videos listed so far.
  std::size_t listed = 0;
  int state = kStarted;
};

wxDECLARE_EVENT(EVT_VIDEO_INFO, CjxGetVideoInfoCommandEvent);

#endif

// AnalysisRun: the analysis of an address on a thread of its own, one at a
// time, for New Task (one per GetVideo click) and for each unattended add.
// It asks the engine for the streams of a watch page, else yt-dlp, hands
// them to its receiver and fetches the video's picture.
#ifndef INTAKE_ANALYSIS_RUN_H
#define INTAKE_ANALYSIS_RUN_H

#include <wx/event.h>
#include <wx/string.h>

#include <atomic>

#include "core/proxy_settings.h"

class ToolCheck;

// AnalysisRun: the analyses of one New Task dialog, which owns it: at most
// one thread at a time; the states and the result go to the receiver, and
// a cancelled analysis stops and sends no result. The thread ends before
// the run does.
class AnalysisRun {
 public:
  // receiver, proxy (what the analyses go through) and tools (checked
  // when yt-dlp fails) outlive the run.
  AnalysisRun(wxEvtHandler* receiver, const SessionProxy& proxy,
              ToolCheck& tools);
  ~AnalysisRun();
  AnalysisRun(const AnalysisRun&) = delete;
  AnalysisRun& operator=(const AnalysisRun&) = delete;

  // Starts an analysis of the address; false while one runs or when no
  // thread could be started. listPlaylists: a playlist address gives its
  // videos (the result's playlist), not its first video's streams.
  bool Start(const wxString& address, bool listPlaylists = false);
  // Stops a running analysis and returns when its thread has ended.
  void CancelAndWait();
  bool IsRunning() const { return running_; }
  bool IsCancelled() const { return cancelled_; }
  bool ListsPlaylists() const { return listPlaylists_; }
  wxEvtHandler* Receiver() const { return receiver_; }
  ProxySettings Proxy() const { return proxy_.Get(); }
  ToolCheck& Tools() const { return tools_; }
  // What the last analysis was started for, its scheme written out when
  // it is a web address.
  wxString Address() const;

 private:
  static int Analyse(void* userData);
  static void OnStart(void* userData);
  static void OnEnd(void* userData);

  wxEvtHandler* const receiver_;
  const SessionProxy& proxy_;
  ToolCheck& tools_;
  // Written before the thread starts; the thread's to read.
  wxString address_;
  bool listPlaylists_ = false;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> running_{false};
};

// The picture's name for a watch address: the video id made safe for a
// file name, so that each video has a picture of its own; a hash of the
// address when it names no video.
wxString ThumbnailNameFor(const wxString& watchUrl);

#endif

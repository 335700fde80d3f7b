// The analysis thread: one per GetVideo click. It asks the engine for the
// streams of a watch page, hands them to the New Task dialog (window 1007)
// and fetches the video's picture.
#ifndef DOWNLOAD_ANALYSIS_WORKER_H
#define DOWNLOAD_ANALYSIS_WORKER_H

#include <wx/event.h>
#include <wx/string.h>

// userData: the watch address, a wxString that outlives the thread.
int AnalyzeVideoProc(void* userData);
void OnAnalysisStart(void* userData);
void OnAnalysisEnd(void* userData);
int OnAnalysisProgress(void* userData, double downloaded, double total,
                       int reserved);

// The New Task dialog registers itself here while it lives (it waits for
// its analysis to end before it closes); results go to it.
void SetAnalysisReceiver(wxEvtHandler* dialog);

// Starts an analysis thread for the address.
bool StartAnalysisThread(wxString* watchUrl);

// The picture's name for a watch address: the video id made safe for a
// file name, so that each video has a picture of its own; a hash of the
// address when it names no video.
wxString ThumbnailNameFor(const wxString& watchUrl);

#endif

// DomainOption: the product configuration of the installation
// ("option.cfg"): help, support, update and download addresses, read by
// position once at start-up and never written. The program makes one and
// hands it to the main window; GUI thread, but its update check fetches
// on a thread of its own.
#ifndef CORE_DOMAIN_OPTION_H
#define CORE_DOMAIN_OPTION_H

#include <wx/event.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

#include <atomic>
#include <functional>
#include <thread>

class DomainOption {
 public:
  explicit DomainOption(const wxString& path);
  // Ends a running update check without its result.
  virtual ~DomainOption();

  void Load();

  wxString GetHelpPageUrl() const { return helpPage_; }
  wxString GetSupportPageUrl() const { return supportPage_; }
  wxString GetUpdateUrl() const { return updateFile_; }
  wxString GetDownloadPageUrl() const { return downloadPage_; }

  // Fetches the update file on a worker thread, then, on the GUI thread,
  // queues EVT_UPDATE_RESULT, with the latest version or "", to the window
  // that SetResultTarget names. An address that is not a valid URL ends
  // the check without a result; a check asked while one runs is the same
  // check.
  void CheckForUpdate();
  bool IsCheckingForUpdate() const { return checking_; }
  // The latest version of this product in an update file; "" on failure.
  wxString ReadLatestVersion(wxInputStream& stream) const;
  wxString FindProductVersion(const wxXmlDocument& document,
                              const wxString& name) const;

  // Where update results go: the application's top window, looked up when
  // a result is ready.
  void SetResultTarget(std::function<wxEvtHandler*()> target) {
    resultTarget_ = std::move(target);
  }

 private:
  // The latest version found at the update address, or "" when it cannot
  // be fetched or the check is stopped.
  wxString FetchLatestVersion() const;

  wxString path_;
  wxXmlDocument document_;
  wxString helpPage_;
  wxString reserved2_;
  wxString supportPage_;
  wxString reserved4_;
  wxString updateFile_;
  wxString downloadPage_;
  wxString reserved7_;
  std::function<wxEvtHandler*()> resultTarget_;
  std::thread checker_;
  std::atomic<bool> checking_{false};
  std::atomic<bool> stopping_{false};
};

#endif

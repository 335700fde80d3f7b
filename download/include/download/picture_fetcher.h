// PictureFetcher: pictures of a list's rows fetched on a thread of their
// own, the latest asked first (the rows the user now sees), each scaled
// down to fit a box and handed over as a wxImage. Through the proxy of the
// proxy settings; a picture that cannot be fetched or read is skipped.
#ifndef DOWNLOAD_PICTURE_FETCHER_H
#define DOWNLOAD_PICTURE_FETCHER_H

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/proxy_settings.h"

class PictureFetcher {
 public:
  // Called on the fetcher's thread with a row's picture.
  using Taker = std::function<void(std::size_t row, const wxImage& picture)>;

  PictureFetcher(ProxySettings proxy, wxSize box, Taker take);
  // Returns once the thread has ended; a fetch under way is cut short.
  ~PictureFetcher();
  PictureFetcher(const PictureFetcher&) = delete;
  PictureFetcher& operator=(const PictureFetcher&) = delete;

  void Ask(std::size_t row, std::string address);

 private:
  void Run();
  void Fetch(std::size_t row, const std::string& address);

  const ProxySettings proxy_;
  const wxSize box_;
  const Taker take_;
  std::mutex mutex_;
  std::condition_variable asked_;
  std::vector<std::pair<std::size_t, std::string>> waiting_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

#endif

/*
 * Runs one thread that sleeps until a row's picture is asked for, downloads it into memory,
 * decodes and scales it, and passes it to the taker. Callers and thread share the waiting list
 * under the mutex, while the stop flag is also read without it during a fetch.
 */
#include "download/picture_fetcher.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>

#include "keeper/release_fetch.h"

namespace {

// A list's picture is small; a larger answer is not one.
constexpr std::uint64_t kLargestPicture = 4 << 20;

}  // namespace

// thread_ is declared last, so the list, mutex and flag that Run uses exist before it starts.
PictureFetcher::PictureFetcher(ProxySettings proxy, wxSize box, Taker take)
    : proxy_(std::move(proxy)),
      box_(box),
      take_(std::move(take)),
      thread_([this] { Run(); }) {}

PictureFetcher::~PictureFetcher() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so the thread cannot miss the wake-up between testing its condition and
    // going to sleep.
    stopping_ = true;
  }
  asked_.notify_one();
  thread_.join();
}

void PictureFetcher::Ask(std::size_t row, std::string address) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.emplace_back(row, std::move(address));
  }
  asked_.notify_one();
}

void PictureFetcher::Run() {
  for (;;) {
    std::pair<std::size_t, std::string> next;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      asked_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      next = std::move(waiting_.back());
      waiting_.pop_back();
    }
    // Fetched with the mutex released, so Ask never waits for the network.
    Fetch(next.first, next.second);
  }
}

void PictureFetcher::Fetch(std::size_t row, const std::string& address) {
  FetchRequest request;
  request.address = address;
  request.proxy = proxy_;
  request.limits.connect = std::chrono::seconds(10);
  request.limits.stall = std::chrono::seconds(10);
  request.limits.whole = std::chrono::seconds(30);
  request.largest = kLargestPicture;
  // A site's pictures, unlike the releases, may come over plain HTTP.
  request.protocols = "http,https";
  request.progress = [this](std::uint64_t, std::uint64_t) {
    return !stopping_;
  };
  std::string bytes;
  if (!FetchText(request, bytes).ok() || stopping_) return;
  wxMemoryInputStream in(bytes.data(), bytes.size());
  wxImage picture;
  {
    wxLogNull quiet;
    if (!picture.LoadFile(in, wxBITMAP_TYPE_ANY) || !picture.IsOk()) return;
  }
  // The smaller ratio keeps the proportions: 400x100 in a 100x50 box gives min(0.25, 0.5), so
  // 100x25.
  const double scale =
      std::min(static_cast<double>(box_.x) / picture.GetWidth(),
               static_cast<double>(box_.y) / picture.GetHeight());
  picture.Rescale(std::max(1, static_cast<int>(picture.GetWidth() * scale)),
                  std::max(1, static_cast<int>(picture.GetHeight() * scale)),
                  wxIMAGE_QUALITY_HIGH);
  take_(row, picture);
}

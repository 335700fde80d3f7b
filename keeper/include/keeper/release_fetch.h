// Release files fetched with libcurl: through the proxy of the proxy
// settings, with the system's certificates, on the protocols that
// ReleaseProtocols allows, and never without a time limit.
#ifndef KEEPER_RELEASE_FETCH_H
#define KEEPER_RELEASE_FETCH_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "core/proxy_settings.h"

struct FetchLimits {
  std::chrono::milliseconds connect{15000};
  // Ended when no byte arrives for so long.
  std::chrono::milliseconds stall{30000};
  std::chrono::milliseconds whole{std::chrono::minutes(30)};
};

// Told the bytes so far and the whole size (0 when unknown); false ends
// the transfer.
using FetchProgress =
    std::function<bool(std::uint64_t received, std::uint64_t total)>;

struct FetchRequest {
  std::string address;
  ProxySettings proxy;
  FetchLimits limits;
  std::uint64_t largest = 0;  // refused when larger
  FetchProgress progress;
  // libcurl's list of protocols; empty for the releases' (ReleaseProtocols).
  std::string protocols = std::string();
};

enum class FetchError {
  kNone,
  kNoConnection,  // name, connection, proxy or TLS failed
  kNotFound,      // HTTP 404
  kHttpStatus,    // another HTTP error status
  kTimedOut,
  kInterrupted,  // the connection ended before the file did
  kTooLarge,
  kCancelled,
  kNotWritten,
};

struct FetchOutcome {
  FetchError error = FetchError::kNone;
  long status = 0;  // the last HTTP status
  bool ok() const { return error == FetchError::kNone; }
  // One line for the user, naming the file and never its whole address.
  std::string Describe(const std::string& fileName) const;
};

FetchOutcome FetchText(const FetchRequest& request, std::string& body);
// Written to path, flushed to the disk when complete.
FetchOutcome FetchFile(const FetchRequest& request, const std::string& path);

#endif

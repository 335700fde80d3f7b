/*
 * Answers two separate questions about downloaded data: whether a detached OpenPGP signature over
 * it holds, and which SHA-256 a file has and should have. VerifyDetachedSignature loads the given
 * keys into a fresh RNP instance for each call, so no key outlives its check. The two meet in the
 * caller: once the signature over a checksum list holds, ListedChecksum picks a file's entry from
 * it, to be compared with Sha256OfFile. Both give lower-case hex, so a plain string comparison is
 * enough.
 */
#include "release_check.h"

#include <botan/hash.h>
#include <botan/hex.h>
#include <wx/ffile.h>
#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "rnp_handles.h"
#include "signing_key.h"

namespace {

using rnp::Ffi;
using rnp::Input;
using rnp::InputOf;
using rnp::NewFfi;
using rnp::Verify;

bool ImportKey(rnp_ffi_t ffi, const std::string& key) {
  const Input input = InputOf(key);
  return input != nullptr &&
         rnp_import_keys(ffi, input.get(), RNP_LOAD_SAVE_PUBLIC_KEYS,
                         nullptr) == RNP_SUCCESS;
}

// A file that cannot be opened reads as empty, which TrustedReleaseKeys takes as no key.
std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file),
                     std::istreambuf_iterator<char>());
}

SignatureVerdict VerdictOf(rnp_result_t status) {
  switch (status) {
    case RNP_SUCCESS:
      return SignatureVerdict::kGood;
    case RNP_ERROR_KEY_NOT_FOUND:
      return SignatureVerdict::kUnknownKey;
    default:
      return SignatureVerdict::kBad;
  }
}

}  // namespace

std::vector<std::string> TrustedReleaseKeys() {
  std::vector<std::string> keys = {kYtdlpSigningKey};
  const char* extra = std::getenv("CLIP_RELEASES_KEY");
  // The extra key joins the built-in one and never replaces it.
  if (extra != nullptr && *extra != '\0') {
    const std::string key = ReadWhole(extra);
    if (!key.empty()) keys.push_back(key);
  }
  return keys;
}

SignatureVerdict VerifyDetachedSignature(
    const std::string& data, const std::string& signature,
    const std::vector<std::string>& trustedKeys) {
  const Ffi ffi = NewFfi();
  if (ffi == nullptr) return SignatureVerdict::kBad;
  // A key that fails to import is passed over; a signature made with it then ends as kUnknownKey.
  for (const std::string& key : trustedKeys) ImportKey(ffi.get(), key);
  const Input source = InputOf(data);
  const Input sig = InputOf(signature);
  rnp_op_verify_t op = nullptr;
  if (source == nullptr || sig == nullptr ||
      rnp_op_verify_detached_create(&op, ffi.get(), source.get(), sig.get()) !=
          RNP_SUCCESS) {
    return SignatureVerdict::kUnreadable;
  }
  // Declared after ffi, source and sig, so it is destroyed before the things it works on.
  const Verify verify(op);
  const rnp_result_t result = rnp_op_verify_execute(op);
  size_t count = 0;
  rnp_op_verify_get_signature_count(op, &count);
  if (count == 0) return SignatureVerdict::kUnreadable;
  // Every signature in the file must hold: one good one beside a broken
  // one is no proof.
  for (size_t i = 0; i < count; ++i) {
    rnp_op_verify_signature_t one = nullptr;
    if (rnp_op_verify_get_signature_at(op, i, &one) != RNP_SUCCESS) {
      return SignatureVerdict::kBad;
    }
    // Each signature's own status is read before the overall result, because only it tells an
    // unknown key from a bad signature.
    const SignatureVerdict verdict =
        VerdictOf(rnp_op_verify_signature_get_status(one));
    if (verdict != SignatureVerdict::kGood) return verdict;
  }
  return result == RNP_SUCCESS ? SignatureVerdict::kGood
                               : SignatureVerdict::kBad;
}

std::vector<std::string> KeyFingerprints(const std::string& keyBlock) {
  std::vector<std::string> fingerprints;
  const Ffi ffi = NewFfi();
  if (ffi == nullptr || !ImportKey(ffi.get(), keyBlock)) return fingerprints;
  rnp_identifier_iterator_t keys = nullptr;
  if (rnp_identifier_iterator_create(ffi.get(), &keys, "fingerprint") !=
      RNP_SUCCESS) {
    return fingerprints;
  }
  const char* fingerprint = nullptr;
  // RNP marks the end of the list with success and a null pointer, so both are tested.
  while (rnp_identifier_iterator_next(keys, &fingerprint) == RNP_SUCCESS &&
         fingerprint != nullptr) {
    fingerprints.push_back(fingerprint);
  }
  rnp_identifier_iterator_destroy(keys);
  return fingerprints;
}

std::string Sha256OfFile(const std::string& path) {
  wxLogNull quiet;
  wxFFile file(wxString::FromUTF8(path), "rb");
  if (!file.IsOpened()) return "";
  const std::unique_ptr<Botan::HashFunction> hash =
      Botan::HashFunction::create_or_throw("SHA-256");
  std::vector<uint8_t> buffer(1 << 16);
  for (;;) {
    const size_t read = file.Read(buffer.data(), buffer.size());
    hash->update(buffer.data(), read);
    // A short read means the end or an error, and Error() below tells them apart. A file of 100000
    // bytes gives 65536, then 34464, and stops; one of exactly 65536 takes a second read of 0.
    if (read < buffer.size()) break;
  }
  if (file.Error()) return "";
  return Botan::hex_encode(hash->final(), false);
}

std::string ListedChecksum(const std::string& sums, const std::string& name) {
  std::istringstream lines(sums);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string checksum;
    std::string listed;
    words >> checksum >> listed;
    // "*NAME" marks a file read in binary mode.
    if (!listed.empty() && listed[0] == '*') listed.erase(0, 1);
    // A line with the right name but a malformed checksum is skipped and the search goes on; the
    // first well-formed one wins.
    if (listed != name || checksum.size() != 64 ||
        checksum.find_first_not_of("0123456789abcdefABCDEF") !=
            std::string::npos) {
      continue;
    }
    std::transform(checksum.begin(), checksum.end(), checksum.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return checksum;
  }
  return "";
}

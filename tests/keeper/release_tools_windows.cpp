// The release's programs on Windows, where neither gpg nor Python runs:
// RNP makes the keys and signs, and one small program built for the tests
// stands in for yt-dlp and Deno, answering with what its release appended.
#include <memory>
#include <stdexcept>

#include "release_tree.h"
#include "rnp_handles.h"
#include "stand_in_answer.h"

namespace releasetest {
namespace {

namespace fs = std::filesystem;

// Turns a failed RNP call into an exception. The text in what completes the sentence, as in "RNP
// could not find a key".
void Check(rnp_result_t result, const char* what) {
  if (result != RNP_SUCCESS) {
    throw std::runtime_error(std::string("RNP could not ") + what);
  }
}

rnp::Ffi StartedFfi() {
  rnp::Ffi ffi = rnp::NewFfi();
  if (ffi == nullptr) throw std::runtime_error("RNP could not start");
  return ffi;
}

rnp::Output MemoryOutput() {
  rnp_output_t output = nullptr;
  Check(rnp_output_to_memory(&output, 0), "open memory");
  // Ownership passes to the wrapper only after the check, so every later exit frees the output.
  return rnp::Output(output);
}

std::string Contents(rnp_output_t output) {
  uint8_t* bytes = nullptr;
  size_t size = 0;
  // The false asks for no copy: the bytes still belong to output. The string built from them below
  // is a copy and may outlive it.
  Check(rnp_output_memory_get_buf(output, &bytes, &size, false), "read");
  return std::string(reinterpret_cast<const char*>(bytes), size);
}

rnp::Key FindKey(rnp_ffi_t ffi, const char* userId) {
  rnp_key_handle_t key = nullptr;
  Check(rnp_locate_key(ffi, "userid", userId, &key), "find a key");
  // A search without a match still returns success and leaves the handle null, so it needs its own
  // test.
  if (key == nullptr) throw std::runtime_error("no key for signing");
  return rnp::Key(key);
}

fs::path KeyringPath(const testsupport::TempDir& home) {
  return home / "secret.gpg";
}

}  // namespace

// Makes both keys once and stores them in the home folder, because the RNP session ends with this
// constructor and Sign starts a new one.
Signer::Signer() {
  const rnp::Ffi ffi = StartedFfi();
  for (const char* who : {kTrustedSigner, kOtherSigner}) {
    rnp_key_handle_t key = nullptr;
    Check(rnp_generate_key_25519(ffi.get(), who, nullptr, &key), "make a key");
    // Frees only the handle; the key itself stays in the session, from where it is saved below.
    rnp_key_handle_destroy(key);
  }
  const rnp::Output keyring = MemoryOutput();
  Check(rnp_save_keys(ffi.get(), "GPG", keyring.get(),
                      RNP_LOAD_SAVE_PUBLIC_KEYS | RNP_LOAD_SAVE_SECRET_KEYS),
        "save the keys");
  testsupport::WriteFile(KeyringPath(home_), Contents(keyring.get()));
  const rnp::Output trusted = MemoryOutput();
  // Exports the public half alone. The key from FindKey is a temporary that lives until the end of
  // this statement, long enough for the call.
  Check(rnp_key_export(FindKey(ffi.get(), kTrustedSigner).get(), trusted.get(),
                       RNP_KEY_EXPORT_ARMORED | RNP_KEY_EXPORT_PUBLIC),
        "export a key");
  testsupport::WriteFile(home_ / "trusted.asc", Contents(trusted.get()));
}

std::string Signer::Sign(const std::string& data, bool trusted) const {
  const rnp::Ffi ffi = StartedFfi();
  const std::string keyring = testsupport::ReadFile(KeyringPath(home_));
  const rnp::Input keys = rnp::InputOf(keyring);
  if (keys == nullptr) throw std::runtime_error("RNP could not open the keys");
  // The same format and flags as in the constructor; without the secret keys there would be
  // nothing to sign with.
  Check(rnp_load_keys(ffi.get(), "GPG", keys.get(),
                      RNP_LOAD_SAVE_PUBLIC_KEYS | RNP_LOAD_SAVE_SECRET_KEYS),
        "load the keys");
  const rnp::Input source = rnp::InputOf(data);
  if (source == nullptr) throw std::runtime_error("RNP could not open data");
  const rnp::Output signature = MemoryOutput();
  rnp_op_sign_t op = nullptr;
  Check(rnp_op_sign_detached_create(&op, ffi.get(), source.get(),
                                    signature.get()),
        "start signing");
  // Takes over op, so a failure in a later step still frees it. Being declared after the session,
  // source and output, it is also released before them.
  const rnp::Sign sign(op);
  const rnp::Key key =
      FindKey(ffi.get(), trusted ? kTrustedSigner : kOtherSigner);
  Check(rnp_op_sign_add_signature(op, key.get(), nullptr), "add a signature");
  Check(rnp_op_sign_execute(op), "sign");
  // The signature is complete only after the execute step, so the memory is read last.
  return Contents(signature.get());
}

std::string Signer::TrustedKeyFile() const {
  return (home_ / "trusted.asc").string();
}

const std::string& ReleasedYtdlp() {
  // Built on the first call and kept, so every caller gets the same bytes.
  static const std::string program = VersionProgram(kReleasedYtdlpVersion);
  return program;
}

std::string VersionProgram(const std::string& version, int exitCode) {
  // Windows still runs a program with extra bytes at its end. Version "2026.12.01" with exit code
  // 1 appends the marker, then "2026.12.01", a line break and "1".
  return testsupport::ReadFile(VERSION_STAND_IN) + kStandInMarker + version +
         "\n" + std::to_string(exitCode);
}

}  // namespace releasetest

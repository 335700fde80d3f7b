// The release's programs on Windows, where neither gpg nor Python runs:
// RNP makes the keys and signs, and one small program built for the tests
// stands in for yt-dlp and Deno, answering with what its release appended.
#include <rnp/rnp.h>
#include <rnp/rnp_err.h>

#include <memory>
#include <stdexcept>

#include "release_tree.h"
#include "stand_in_answer.h"

namespace releasetest {
namespace {

namespace fs = std::filesystem;

struct FfiDeleter {
  void operator()(rnp_ffi_st* ffi) const { rnp_ffi_destroy(ffi); }
};
struct KeyDeleter {
  void operator()(rnp_key_handle_st* key) const { rnp_key_handle_destroy(key); }
};
struct InputDeleter {
  void operator()(rnp_input_st* input) const { rnp_input_destroy(input); }
};
struct OutputDeleter {
  void operator()(rnp_output_st* output) const { rnp_output_destroy(output); }
};
struct SignDeleter {
  void operator()(rnp_op_sign_st* op) const { rnp_op_sign_destroy(op); }
};
using Ffi = std::unique_ptr<rnp_ffi_st, FfiDeleter>;
using Key = std::unique_ptr<rnp_key_handle_st, KeyDeleter>;
using Input = std::unique_ptr<rnp_input_st, InputDeleter>;
using Output = std::unique_ptr<rnp_output_st, OutputDeleter>;
using SignOp = std::unique_ptr<rnp_op_sign_st, SignDeleter>;

void Check(rnp_result_t result, const char* what) {
  if (result != RNP_SUCCESS) {
    throw std::runtime_error(std::string("RNP could not ") + what);
  }
}

Ffi NewFfi() {
  rnp_ffi_t ffi = nullptr;
  Check(rnp_ffi_create(&ffi, "GPG", "GPG"), "start");
  return Ffi(ffi);
}

Output MemoryOutput() {
  rnp_output_t output = nullptr;
  Check(rnp_output_to_memory(&output, 0), "open memory");
  return Output(output);
}

std::string Contents(rnp_output_t output) {
  uint8_t* bytes = nullptr;
  size_t size = 0;
  Check(rnp_output_memory_get_buf(output, &bytes, &size, false), "read");
  return std::string(reinterpret_cast<const char*>(bytes), size);
}

Key FindKey(rnp_ffi_t ffi, const char* userId) {
  rnp_key_handle_t key = nullptr;
  Check(rnp_locate_key(ffi, "userid", userId, &key), "find a key");
  if (key == nullptr) throw std::runtime_error("no key for signing");
  return Key(key);
}

fs::path KeyringPath(const testsupport::TempDir& home) {
  return home / "secret.gpg";
}

}  // namespace

Signer::Signer() {
  const Ffi ffi = NewFfi();
  for (const char* who : {kTrustedSigner, kOtherSigner}) {
    rnp_key_handle_t key = nullptr;
    Check(rnp_generate_key_25519(ffi.get(), who, nullptr, &key), "make a key");
    rnp_key_handle_destroy(key);
  }
  const Output keyring = MemoryOutput();
  Check(rnp_save_keys(ffi.get(), "GPG", keyring.get(),
                      RNP_LOAD_SAVE_PUBLIC_KEYS | RNP_LOAD_SAVE_SECRET_KEYS),
        "save the keys");
  testsupport::WriteFile(KeyringPath(home_), Contents(keyring.get()));
  const Output trusted = MemoryOutput();
  Check(rnp_key_export(FindKey(ffi.get(), kTrustedSigner).get(), trusted.get(),
                       RNP_KEY_EXPORT_ARMORED | RNP_KEY_EXPORT_PUBLIC),
        "export a key");
  testsupport::WriteFile(home_ / "trusted.asc", Contents(trusted.get()));
}

std::string Signer::Sign(const std::string& data, bool trusted) const {
  const Ffi ffi = NewFfi();
  const std::string keyring = testsupport::ReadFile(KeyringPath(home_));
  rnp_input_t keys = nullptr;
  Check(rnp_input_from_memory(&keys,
                              reinterpret_cast<const uint8_t*>(keyring.data()),
                              keyring.size(), false),
        "open the keys");
  const Input keysInput(keys);
  Check(rnp_load_keys(ffi.get(), "GPG", keys,
                      RNP_LOAD_SAVE_PUBLIC_KEYS | RNP_LOAD_SAVE_SECRET_KEYS),
        "load the keys");
  rnp_input_t source = nullptr;
  Check(rnp_input_from_memory(&source,
                              reinterpret_cast<const uint8_t*>(data.data()),
                              data.size(), false),
        "open the data");
  const Input sourceInput(source);
  const Output signature = MemoryOutput();
  rnp_op_sign_t op = nullptr;
  Check(rnp_op_sign_detached_create(&op, ffi.get(), source, signature.get()),
        "start signing");
  const SignOp sign(op);
  const Key key = FindKey(ffi.get(), trusted ? kTrustedSigner : kOtherSigner);
  Check(rnp_op_sign_add_signature(op, key.get(), nullptr), "add a signature");
  Check(rnp_op_sign_execute(op), "sign");
  return Contents(signature.get());
}

std::string Signer::TrustedKeyFile() const {
  return (home_ / "trusted.asc").string();
}

const std::string& ReleasedYtdlp() {
  static const std::string program = VersionProgram(kReleasedYtdlpVersion);
  return program;
}

std::string VersionProgram(const std::string& version, int exitCode) {
  return testsupport::ReadFile(VERSION_STAND_IN) + kStandInMarker + version +
         "\n" + std::to_string(exitCode);
}

}  // namespace releasetest

// RNP's handles owned by std::unique_ptr, and the two ways the keeper and
// its tests open them: a library instance and an input over bytes in
// memory (not copied: the bytes must outlive the input).
#ifndef KEEPER_RNP_HANDLES_H
#define KEEPER_RNP_HANDLES_H

#include <rnp/rnp.h>
#include <rnp/rnp_err.h>

#include <cstdint>
#include <memory>
#include <string>

namespace rnp {

struct FfiDeleter {
  void operator()(rnp_ffi_st* ffi) const { rnp_ffi_destroy(ffi); }
};
struct InputDeleter {
  void operator()(rnp_input_st* input) const { rnp_input_destroy(input); }
};
struct OutputDeleter {
  void operator()(rnp_output_st* output) const { rnp_output_destroy(output); }
};
struct KeyDeleter {
  void operator()(rnp_key_handle_st* key) const { rnp_key_handle_destroy(key); }
};
struct VerifyDeleter {
  void operator()(rnp_op_verify_st* op) const { rnp_op_verify_destroy(op); }
};
struct SignDeleter {
  void operator()(rnp_op_sign_st* op) const { rnp_op_sign_destroy(op); }
};
using Ffi = std::unique_ptr<rnp_ffi_st, FfiDeleter>;
using Input = std::unique_ptr<rnp_input_st, InputDeleter>;
using Output = std::unique_ptr<rnp_output_st, OutputDeleter>;
using Key = std::unique_ptr<rnp_key_handle_st, KeyDeleter>;
using Verify = std::unique_ptr<rnp_op_verify_st, VerifyDeleter>;
using Sign = std::unique_ptr<rnp_op_sign_st, SignDeleter>;

// Null when RNP cannot start.
inline Ffi NewFfi() {
  rnp_ffi_t ffi = nullptr;
  if (rnp_ffi_create(&ffi, "GPG", "GPG") != RNP_SUCCESS) return nullptr;
  return Ffi(ffi);
}

// Null when the input cannot be made.
inline Input InputOf(const std::string& bytes) {
  rnp_input_t input = nullptr;
  if (rnp_input_from_memory(&input,
                            reinterpret_cast<const std::uint8_t*>(bytes.data()),
                            bytes.size(), false) != RNP_SUCCESS) {
    return nullptr;
  }
  return Input(input);
}

}  // namespace rnp

#endif

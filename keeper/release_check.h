// Whether a release file is the one its publisher released: an OpenPGP
// signature checked with RNP against the keys the program trusts, and
// SHA-256 checksums computed with Botan.
#ifndef KEEPER_RELEASE_CHECK_H
#define KEEPER_RELEASE_CHECK_H

#include <string>
#include <vector>

// yt-dlp's signing key, which the program carries, and the key file that
// CLIP_RELEASES_KEY names (for tests) when it is set and readable.
std::vector<std::string> TrustedReleaseKeys();

enum class SignatureVerdict {
  kGood,        // made by a trusted key over exactly this data
  kUnknownKey,  // made by a key the program does not trust
  kBad,         // the data or the signature was changed
  kUnreadable,  // no OpenPGP signature at all
};

SignatureVerdict VerifyDetachedSignature(
    const std::string& data, const std::string& signature,
    const std::vector<std::string>& trustedKeys);

// The fingerprints (upper-case hex) of the keys in an armoured key block.
std::vector<std::string> KeyFingerprints(const std::string& keyBlock);

// Lower-case hex; empty when the file cannot be read.
std::string Sha256OfFile(const std::string& path);

// The checksum a "HEX  NAME" list gives for name, lower-case; empty when
// it lists no such file.
std::string ListedChecksum(const std::string& sums, const std::string& name);

#endif

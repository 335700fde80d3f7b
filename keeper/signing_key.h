// yt-dlp's release signing key (RSA-4096, "Simon Sawicki (yt-dlp signing
// key)", fingerprint AC0C BBE6 848D 6A87 3464 AF4E 57CF 6593 3B5A 7581),
// built in from yt-dlp-signing-key.asc so that no file beside the program
// can change what is trusted.
#ifndef KEEPER_SIGNING_KEY_H
#define KEEPER_SIGNING_KEY_H

extern const char* const kYtdlpSigningKey;
constexpr const char* kYtdlpSigningFingerprint =
    "AC0CBBE6848D6A873464AF4E57CF65933B5A7581";

#endif

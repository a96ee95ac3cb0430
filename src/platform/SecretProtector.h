#pragma once

#include <optional>

#include <QString>

namespace platform {

// Protects a secret (an access token, a token secret) for the current user,
// so it never lies in the clear in the database: AES-256-GCM with a random
// key of this user's. The key lives in the desktop's Secret Service when one
// answers, otherwise in an owner-only key file in the user's configuration
// folder; the store is chosen at the first use and remembered.
namespace SecretProtector {

// "rlp1:" followed by Base64 of nonce, cipher text and tag. Empty text stays
// empty. Nothing when no key can be had.
std::optional<QString> protect(const QString &plain);

// The plain text, or nothing when the text is not in protected form, was
// protected with another key, or was tampered with.
std::optional<QString> unprotect(const QString &stored);

bool isProtected(const QString &stored);

// Why no key can be had at the moment, in words for the user (the key store
// named: the desktop's Secret Service or the key file); empty when the key
// is at hand. A text that does not unprotect while this is empty was made
// with another key or tampered with; while it is not, nothing can be told of
// it, and what it protects must be kept, not given up.
QString keyProblem();

// Why no key can be had at the moment, in words for the user (the key store
// named: the desktop's Secret Service or the key file); empty when the key
// is at hand. A text that does not unprotect while this is empty was made
// with another key or tampered with; while it is not, nothing can be told of
// it, and what it protects must be kept, not given up.
QString keyProblem();

enum class KeyStore { None, SecretService, KeyFile };
// Where the key is kept (after the first use).
KeyStore keyStore();

// Forgets the cached key, so a test with a fresh home starts over.
void resetForTesting();

} // namespace SecretProtector
} // namespace platform

#pragma once
// The parental-control password in sParentalPassword. A new password is stored as a
// salted, slow hash ("$argon2id$..."), never as the password itself; the marker
// kNoParentalPassword (also what a missing value means) stands for "no password". A
// value stored by an older version (the password itself, scrambled like every value of
// this name) is still accepted, and is replaced by a hash the next time the password
// is set.

#include <QString>

// True when a password is set (the stored value is not the marker).
bool ParentalPasswordIsSet();
// True when `typed` opens the parental controls: no password is set, or it is the
// stored one.
bool ParentalPasswordMatches(const QString& typed);
// Stores `password` as a hash, or the marker when it is empty (or the marker itself).
// False when the hash could not be made or the value not written.
bool StoreParentalPassword(const QString& password);
